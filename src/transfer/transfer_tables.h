#pragma once
// The tables carried out to CSV files and back: which tables, the file each
// goes to, and for every column its stable key (the schema name) and the
// Chinese header a person reads. The header row of a file names the
// columns by header; reading our own files back matches them by header.

#include "database/my_database.h"

#include <QHash>
#include <QString>
#include <vector>

struct TransferColumn {
    QString key;    // the schema column
    QString header; // as the pages and the settings show it
    FieldType type = FieldType::Text;
    int slot = 0; // its place among the table's number columns, or among the others
};

struct TransferTable {
    QString table;    // the schema table
    QString fileName; // within the chosen folder, without a path
    std::vector<TransferColumn> columns;
    QHash<QString, int> index; // column by key
    // The columns an export had before the table gained its later ones (as
    // an older file gains them on opening); all of them when it gained none.
    int olderColumns = 0;

    int ColumnOfKey(const QString& key) const;
    QStringList Headers() const;
};

// Every table an export writes, in this order. Adding a table of the
// schema here is all a new table needs to travel with the others.
const std::vector<TransferTable>& TransferTables();

// The entry of that schema table; nullptr when it does not travel.
const TransferTable* FindTransferTable(const QString& table);

// The tables whose headers are exactly this header row (repairs and
// maintenance share theirs), or the header row of an export made before the
// table gained its later columns; the one whose file name is fileName (or,
// as a page's export names it, ends in "-" and that name) first.
std::vector<const TransferTable*> MatchTransferTables(const QStringList& headers,
                                                      const QString& fileName);
