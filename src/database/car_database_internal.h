#pragma once
// What the car database's source files share beneath its public face: the
// change list of a settings page's save, the arithmetic of summed
// expressions, and the counts, sums and deletes they run on the store's
// connection. Only the store and its tests include this header.

#include "ado_connection.h"

#include <QString>
#include <QVariant>
#include <vector>

// One "column = value" of an update statement being built (the engine takes
// the column without its table name in front).
struct FieldAssignment {
    QString Column;
    QVariant Value;
};

// When newValue differs from lastValue and column is a column of table:
// appends the assignment (a number rounded to decimals, or the text),
// takes newValue as the last value and returns true.
bool AppendChangedField(int decimals, QString& lastValue, std::vector<FieldAssignment>& assignments,
                        const QString& newValue, const QString& table, const QString& column,
                        bool isText);

// a op b for "+", "-", "*" and "/" (0 for a divisor of 0.0001 or less in
// size); 0 for any other operator.
double ApplyOperator(double a, double b, const QString& op);

// The car's rows in a table of the schema; 0 for any other name or when
// they could not be counted.
int CountRecords(CAdoConnection& connection, const QString& table, const QString& carId);
// The sum of a number column over the car's records, leaving out numbers
// that are not finite; 0 for a name outside the schema.
double SumColumn(CAdoConnection& connection, const QString& table, const QString& column,
                 const QString& carId);
// The sum of ApplyOperator over the car's records, row by row.
double SumExpression(CAdoConnection& connection, const QString& table, const QString& columnA,
                     const QString& columnB, const QString& op, const QString& carId);
// Deletes the car's rows from a table of the schema; false for any other
// name, on a closed connection, or when the engine refused it (after the
// warning).
bool DeleteCarRows(CAdoConnection& connection, const QString& table, const QString& carId);
