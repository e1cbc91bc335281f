#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// Folds text for the course find: full Unicode lower case, the Vietnamese letters with
// diacritics to their base letter (đ to d), every run of anything but a-z and 0-9 to one space,
// no space at either end. The result holds only a-z, 0-9 and single spaces, so it is kept as
// ASCII bytes: one byte a letter keeps the per-keystroke scan over every entry short.
QByteArray foldForSearchAscii(QStringView text);
QString foldForSearch(const QString &text);

// Appends the folding of `text` to `out`, which holds folded text already, as folding the two
// joined by a space would: a space between them when both have letters. Lower-casing and
// folding work letter by letter, so folding parts one by one equals folding the whole.
void appendFolded(QByteArray &out, QStringView text);
void appendFolded(QByteArray &out, QByteArrayView folded);
