#pragma once
// Replaces a file with a copy of another one so that a reader never sees half
// a file: the copy goes through the checked writer, which puts it in place
// only once all of it is on the disk. A failed copy leaves the old
// destination as it was and no partial file behind; a kill in the moment
// between naming the finished copy and renaming it leaves the copy whole
// under the destination's name with a dot and six letters or digits added.
// The copy is readable by the user only.

#include "platform/checked_file_writer.h"

#include <QString>

// True when destination now holds the bytes of source; otherwise error (when
// given) says why, in the user's words. With Existing::Keep a destination
// that exists is never replaced: the copy then fails.
bool ReplaceFileWithCopy(
    const QString& source, const QString& destination, QString* error = nullptr,
    CheckedFileWriter::Existing existing = CheckedFileWriter::Existing::Replace);
