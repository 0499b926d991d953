#pragma once

#include <string_view>

// The remote console's page, built into the executable from console/remote/page/: nothing it uses
// is fetched from anywhere else.
struct RemotePageAsset {
  std::string_view name;  // "" for the page itself, "page.js", "page.css"
  std::string_view contentType;
  std::string_view body;
};

class RemotePage {
 public:
  static const RemotePageAsset* Find(std::string_view name);
  // Sent with every answer: scripts, styles and sockets from this server only, nothing inline, no
  // frames, no forms.
  static constexpr std::string_view kContentSecurityPolicy =
      "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self' data: blob:; connect-src 'self'; "
      "base-uri 'none'; form-action 'none'; frame-ancestors 'none'";
  // The answer to a request without the right token.
  static constexpr std::string_view kRefusal =
      "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Tidebreak remote console: refused</title></head>"
      "<body><h1>Refused</h1><p id=\"refused\">This address needs the remote console's token. Open the address the "
      "game printed when the remote console started, or the one on the console's System Info tab.</p></body></html>";
};
