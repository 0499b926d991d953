#pragma once

#include <string>
#include <string_view>

namespace engine {

// An open folder that files and subfolders are made in by name, never by a path looked up again:
// a link planted inside it (a dangling `logs/log-<stamp>.txt`, a `bugreports` that points
// elsewhere) is refused instead of followed, and a file is only ever created, never replaced.
// The folder the handle starts from may itself be a link: the player chose where it lives.
class FolderHandle {
 public:
  FolderHandle() = default;
  ~FolderHandle();
  FolderHandle(FolderHandle&& other) noexcept;
  FolderHandle& operator=(FolderHandle&& other) noexcept;
  FolderHandle(const FolderHandle&) = delete;
  FolderHandle& operator=(const FolderHandle&) = delete;

  // Opens the folder at `path`, created with its parents when missing; not open, with *error
  // naming it, when it is no folder.
  static FolderHandle Open(const std::string& path, std::string* error);

  // The subfolder `name`, created when missing. A link in its place (to a folder or not) is
  // refused with a warning in the log, as is anything that is not a folder. On a handle that is not
  // open, not open either (*error keeps what the opening said).
  FolderHandle Subfolder(const std::string& name, std::string* error) const;
  // A new, empty subfolder: 0, or the errno (EEXIST when anything already has the name).
  int MakeNewSubfolder(const std::string& name) const;
  // Creates the file `name` holding `bytes`: 0, or the errno (EEXIST when the name is taken by
  // anything, a link included). A file written only in part is removed again.
  int WriteNewFile(const std::string& name, std::string_view bytes) const;

  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Path() const { return path_; }
  std::string PathOf(const std::string& name) const { return path_ + "/" + name; }

 private:
  FolderHandle(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}

  int fd_ = -1;
  std::string path_;
};

}  // namespace engine
