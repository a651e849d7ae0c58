#pragma once
#include <QString>
#include <QStringList>

namespace parvex {

// Splits a page command into its fields. The text ends at its first null character; fields end
// at "|", carriage return, line feed or the end; a single or double quote opens a run, lasting
// to the same quote again, in which those are plain text (the quotes stay in the field);
// carriage returns and line feeds before a field are skipped; spaces and tabs are kept; empty
// fields are dropped.
QStringList splitPageCommand(const QString &text);

// Field `index` of a split page command; throws ListIndexError past the end.
QString pageCommandField(const QStringList &fields, int index);

}  // namespace parvex
