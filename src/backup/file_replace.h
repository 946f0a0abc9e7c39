#pragma once
// Replaces a file with a copy of another one so that a reader never sees half
// a file: the copy is written to a temporary file beside the destination and
// renamed into place only when it is complete. A failed copy leaves the old
// destination as it was and no partial file behind; a kill in the moment
// between naming the finished copy and renaming it leaves the copy whole
// under the destination's name with a dot and six letters or digits added.
// The copy is readable by the user only.

#include <QString>

// True when destination now holds the bytes of source; otherwise error (when
// given) says why, in the user's words.
bool ReplaceFileWithCopy(const QString& source, const QString& destination,
                         QString* error = nullptr);
