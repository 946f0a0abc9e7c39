#pragma once
// Replaces a file with a copy of another one so that a reader never sees half
// a file: the copy is written to a temporary file beside the destination and
// renamed into place only when it is complete. A failed copy leaves the old
// destination as it was.

#include <QString>

// True when destination now holds the bytes of source.
bool ReplaceFileWithCopy(const QString& source, const QString& destination);
