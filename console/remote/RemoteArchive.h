#pragma once

#include <string>
#include <string_view>

// A tar archive (POSIX ustar) built in memory: a bug report travels to the browser as one file.
// Names are the archive's own (a folder and plain file names), never taken from outside input.
class RemoteArchive {
 public:
  void AddFolder(std::string_view name);
  void AddFile(std::string_view name, std::string_view contents);
  // The archive so far with its closing blocks.
  std::string Finish() const;

 private:
  void AddEntry(std::string_view name, std::string_view contents, char type);
  std::string bytes_;
};
