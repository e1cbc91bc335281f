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

// Joins folded parts as folding the parts joined by spaces would ("a" + " " + "b"), skipping empty
// ones. Lower-casing and folding work letter by letter, so this equals folding the whole.
QByteArray joinFolded(std::initializer_list<QByteArrayView> parts);
