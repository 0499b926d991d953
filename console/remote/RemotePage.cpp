#include "console/remote/RemotePage.h"

#include <array>

namespace {

// kIndexHtml, kPageJs, kPageCss: the files of page/, turned into byte arrays by the build.
#include "RemotePageData.inc"

std::string_view View(const unsigned char* bytes, size_t size) {
  return {reinterpret_cast<const char*>(bytes), size};
}

}  // namespace

const RemotePageAsset* RemotePage::Find(std::string_view name) {
  static const std::array<RemotePageAsset, 3> kAssets = {{
      {"", "text/html; charset=utf-8", View(kIndexHtml, sizeof kIndexHtml)},
      {"page.js", "text/javascript; charset=utf-8", View(kPageJs, sizeof kPageJs)},
      {"page.css", "text/css; charset=utf-8", View(kPageCss, sizeof kPageCss)},
  }};
  for (const RemotePageAsset& asset : kAssets) {
    if (asset.name == name) return &asset;
  }
  return nullptr;
}
