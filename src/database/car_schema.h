#pragma once
// The fixed schema of CAR.mdb: the thirteen tables with their columns in
// order. Table and column names that reach the store as text are looked up
// here, so only these names ever appear in a statement.

#include "my_database.h"

#include <QString>
#include <vector>

// All thirteen tables in the order they are created.
const std::vector<CMyTable>& CarSchemaTables();

// A table that files made before it existed lack until they are opened by
// the program (which adds it), so a file without it is still one of ours.
bool IsAddedOnOpen(const QString& name);
// Likewise a column of a table that older files have without it.
bool IsColumnAddedOnOpen(const QString& table, const QString& column);

// The table of exactly that name; nullptr when the schema has none.
const CMyTable* FindSchemaTable(const QString& name);

// The column of exactly that name in the table; nullptr when it has none.
const CMyField* FindSchemaField(const CMyTable& table, const QString& column);

// The columns of a table that whole-row listing and inserting carry: all
// but the picture, in schema order.
std::vector<CMyField> TransferFields(const CMyTable& table);

// The table of that name when it is one of the journals.
const CMyTable* FindJournalTable(const QString& name);
