#pragma once
// Standard input, output and error as the app's own files and sockets rely on them: a launcher
// or a daemon may start the program with some of them closed (`quillon >&- 2>&-`), and the next
// descriptor the program opens would then take their number. Whatever writes to standard error
// (the log) would write into that file or socket instead, and whatever reads it would read the
// log back. And standard output or error may be a pipe whose reader has gone (`quillon 2>&1 |
// true`): a write into it raises SIGPIPE, which would end the app wherever it writes, in its own
// log or in a library's message.

namespace quillon {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so that none of them is ever
// handed to a file or socket of the program's own. To be called before the program opens any
// descriptor. Async-signal-safe: only open and fcntl. False when one could not be opened.
bool fillClosedStandardDescriptors();

// Ignores SIGPIPE for the whole process, so that a write into a pipe or socket without a reader
// fails with EPIPE, on any thread, instead of ending the app. The app starts no other programs,
// which would inherit this. Async-signal-safe. False when the system refused.
bool ignoreBrokenPipes();

} // namespace quillon
