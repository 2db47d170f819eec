// Writing a tool's output file whole or not at all.
//
// A file that is replaced in place is truncated the moment it is opened, so a failed write
// (a full disk, a quota, a file size limit) leaves a broken file behind that looks like a
// result. Output is therefore made in memory first and then written to a temporary file
// beside the target, which is renamed over the target only when every write, the flush to
// disk and the close have succeeded.
#pragma once

#include <string>
#include <vector>

// The name of standard output on the command line.
constexpr const char* STANDARD_OUTPUT = "-";

// Writes bytes to path. Returns "" on success, else why it failed (the system's message).
// - "-": standard output, flushed; nothing is renamed.
// - A new name or an existing regular file: written to "<path>.XXXXXX" in the same
//   directory, synced and renamed over path. On any failure the temporary file is removed
//   and path is as it was. A new file gets the mode fopen would give it (0666 less the
//   umask); a replaced one keeps its mode.
// - A symbolic link: the file it points to is replaced, the link stays.
// - An existing target that is not a regular file (a device such as /dev/full, a FIFO):
//   written in place, every write checked, since a rename would replace the node itself.
std::string write_file_whole(const std::string& path, const std::string& bytes);

// Writes several files as one: each whole, and none renamed into place until every one
// has been written beside its target, so that a failed run leaves every old file as it
// was (files that cannot wait in a temporary file, standard output and devices, are
// written after all the others are ready, and before the renames). Returns "" on success,
// else why it failed, with the index of the file it failed on in failed.
struct OutputFile {
  std::string path;
  const std::string* bytes;
};
std::string write_files_together(const std::vector<OutputFile>& files, size_t& failed);

// Why a temporary file beside target could not be made, mkstemp having failed with error:
// the system's message, except where that would mislead (a directory that is there but
// makes no files says "No such file or directory").
std::string temporary_file_problem(const std::string& target, int error);

// Why standard output cannot take an output ("" when it can): it is closed, or open for
// reading only. Ask before the display is opened: with standard output closed, the X
// connection gets its number, and the output would go into the X server's socket.
std::string standard_output_problem();

// True when a and b name the same output: the same text, or the same file once "." and
// ".." and links in their directories are resolved. Two "-" are the same output.
bool same_output(const std::string& a, const std::string& b);
