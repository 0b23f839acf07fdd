// How a file operation ended.
#pragma once

namespace korvel {

enum class FileStatus {
    Ok,
    NotFound,         // the file (or its folder) does not exist
    PermissionDenied, // held, read-only or not ours
    Unrepresentable,  // a character the code page (or the file's form) cannot hold; nothing written
    NoSpace,          // disk full; an append is rolled back to its old end
    Unreadable,       // the old file cannot be read in full, so a whole-file write leaves it
    NotRegularFile,   // a FIFO, device or socket where a regular file was asked for
    Folder,           // a folder where a file was asked for
    BrokenLink,       // a symbolic link that leads to no file (nothing there, or a loop)
    Failed,           // any other failure
};

} // namespace korvel
