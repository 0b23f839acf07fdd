// A lock file that its writer left empty. QLockFile makes the file, takes an
// flock on it, and only then writes its owner (process id, program, host)
// into it; a writer killed in between leaves an empty file that names no
// owner, which QLockFile takes as stale only once it is 30 s old. Every
// writer keeps its lock file open for as long as it makes or holds the lock,
// and the system closes the files of a process that ends, however it ends:
// an empty lock file that no process has open is one that nobody will ever
// fill or remove.
#pragma once

#include <QString>

namespace korvel {

// Removes the lock file `path` when it is an empty regular file of this
// user that no process has open or locked; true when it did. The processes
// looked at are those whose open files this user may see under /proc; the
// file of a writer of another user is that user's, and is never removed
// here, and without /proc nothing is. A file in the middle of being made,
// held or removed by another writer stays.
bool RemoveAbandonedLock(const QString& path);

} // namespace korvel
