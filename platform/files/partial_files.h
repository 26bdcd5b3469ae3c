// The new file a replacement writes beside the real one
// (platform/files/file_replace.h), and the rule that none outlives a save.
//
// Where the file system allows it the new file has no name while it is
// written (O_TMPFILE): a process killed part-way leaves nothing behind. It
// gets a name, ".NAME.PID-N.partial" beside the real file, only to be
// renamed over it at once. Elsewhere it has that name from the start, and
// the terminating signals whose default action would end the program
// without its exit handlers (SIGTERM, SIGHUP, SIGINT, SIGQUIT) remove it
// first; a program that handles such a signal itself goes on, and its
// replacement ends as usual. What a process leaves that no signal reaches
// (SIGKILL, a crash, a power cut) the next replacement beside it removes:
// partial files of that name whose process is gone.
//
// Implemented in platform/files/partial_files.cpp.
#pragma once
#include <string>

struct PartialFile {
    int descriptor = -1;
    bool unnamed = false;  // made with O_TMPFILE; named only by NamePartialFile
    std::string name;      // its name beside the target, once it has one
    int guard = -1;        // its slot among the names the signals remove
};

// Opens a new file for writing in the folder of `target`, mode 0666 less
// the umask, unnamed where the file system allows. 0, or the errno value of
// the failure (nothing is then left open or made).
int CreatePartialFile(const std::string& target, PartialFile* partial);

// Gives an unnamed file its name beside `target`, so it can be renamed over
// it; nothing for a file that has one. 0 or the failure.
int NamePartialFile(const std::string& target, PartialFile* partial);

// The file has been renamed over the target: its name is no partial file's
// any more and nothing removes it.
void ForgetPartialFile(PartialFile* partial);

// Removes the file's name, if it has one, and forgets it. The descriptor is
// left to the caller, who closes it.
void RemovePartialFile(PartialFile* partial);

// Removes the partial files beside `target` (of its name) that belong to
// processes that are gone and to this user; others are left alone.
void RemoveStalePartialFiles(const std::string& target);

// Test control: true makes every new file named from the start, as on a
// file system without O_TMPFILE.
void UseNamedPartialFiles(bool named);
