/*
 * Keeps the symbols as a constant table of SVG path texts and finds them by name through a hash
 * built on first use. The hash holds pointers into the table, so a shape handed out stays valid
 * for the rest of the program and is not the caller's to delete. iconNames() walks the same table,
 * so a new row is enough to make a symbol both findable and listed. The paths are not parsed here:
 * a mistake in one shows only when the symbol is drawn.
 */
#include "icon_shapes.h"

#include <QHash>
#include <QString>

namespace {

// Rows are filled by position, in the order fill, stroke, cut, and parts left out stay null:
// "moon" gives only a fill, "fullscreen" passes nullptr to reach the stroke, and "eye-off" has all
// three. Since the parts have the same type, reordering the fields of IconShape would still
// compile and silently draw fills as strokes.
struct NamedShape
{
    // The lookup key, plain Latin-1 and matched exactly, case included. It must be unique: with a
    // repeated name the later row would win in the hash while iconNames() listed the name twice.
    // Hence "close", "player-close" and "contact-close" side by side.
    const char *name;
    // Held by value, so its address lies inside the table. In "eye-off" the cut runs parallel to
    // the slash, shifted by 1.2 left and 1.2 down, about 1.7 units away. Being 2.2 wide it clears
    // from 0.6 to 2.8 units off the slash's centre; the slash covers the first 1, which leaves a
    // gap of about 1.8 on that one side.
    IconShape shape;
};

// Names are the pages' own; where two pages drew a name differently the page's prefix keeps both.
const NamedShape kShapes[] = {
    // Sign-in, password, theme and shared controls.
    {"person", {"M12 12a4.5 4.5 0 1 0 0-9 4.5 4.5 0 0 0 0 9zm0 2c-3.8 0-8.5 1.9-8.5 5.2V21h17v-1.8c0-3.3-4.7-5.2-8.5-5.2z"}},
    {"lock", {"M7 10V7.5a5 5 0 0 1 10 0V10h1a1.5 1.5 0 0 1 1.5 1.5v9A1.5 1.5 0 0 1 18 22H6a1.5 1.5 0 0 1-1.5-1.5v-9A1.5 1.5 0 0 1 6 10h1zm2.2 0h5.6V7.5a2.8 2.8 0 0 0-5.6 0V10zM12 13.5a2 2 0 0 0-1 3.7V19h2v-1.8a2 2 0 0 0-1-3.7z"}},
    {"eye", {"M12 5C7 5 3.1 8.3 1.5 12c1.6 3.7 5.5 7 10.5 7s8.9-3.3 10.5-7C20.9 8.3 17 5 12 5zm0 11.6a4.6 4.6 0 1 1 0-9.2 4.6 4.6 0 0 1 0 9.2zM12 14.3a2.3 2.3 0 1 0 0-4.6 2.3 2.3 0 0 0 0 4.6z"}},
    {"eye-off", {"M12 5C7 5 3.1 8.3 1.5 12c1.6 3.7 5.5 7 10.5 7s8.9-3.3 10.5-7C20.9 8.3 17 5 12 5zm0 11.6a4.6 4.6 0 1 1 0-9.2 4.6 4.6 0 0 1 0 9.2zM12 14.3a2.3 2.3 0 1 0 0-4.6 2.3 2.3 0 0 0 0 4.6z",
                 "M3.5 3.5l17 17", "M2.3 4.7l17 17"}},
    {"sun", {"M12 7.5a4.5 4.5 0 1 0 0 9 4.5 4.5 0 0 0 0-9z",
             "M12 1.8v2.6M12 19.6v2.6M1.8 12h2.6M19.6 12h2.6M4.8 4.8l1.8 1.8M17.4 17.4l1.8 1.8M4.8 19.2l1.8-1.8M17.4 6.6l1.8-1.8"}},
    {"moon", {"M20.6 14.9A8.8 8.8 0 0 1 9.1 3.4a8.8 8.8 0 1 0 11.5 11.5z"}},
    {"auto", {"M12 3.5a8.5 8.5 0 0 0 0 17z", "M12 3.5a8.5 8.5 0 1 1 0 17a8.5 8.5 0 1 1 0-17z"}},
    {"error", {"M12 2a10 10 0 1 0 0 20 10 10 0 0 0 0-20zm-1.1 5h2.2v7h-2.2zm0 9h2.2v2.2h-2.2z"}},
    {"devices", {"M3 5.5A1.5 1.5 0 0 1 4.5 4h13A1.5 1.5 0 0 1 19 5.5V7h-2V6H5v9h8v2H1v-1.5h2zM16.5 9h5A1.5 1.5 0 0 1 23 10.5v8a1.5 1.5 0 0 1-1.5 1.5h-5a1.5 1.5 0 0 1-1.5-1.5v-8A1.5 1.5 0 0 1 16.5 9zm.5 2v7h4v-7z"}},
    {"back", {"M20 11H7.8l5.6-5.6L12 4l-8 8 8 8 1.4-1.4L7.8 13H20z"}},
    {"email", {"M4 4h16a2 2 0 0 1 2 2v12a2 2 0 0 1-2 2H4a2 2 0 0 1-2-2V6a2 2 0 0 1 2-2zm0 4.2V18h16V8.2l-8 5-8-5zM4.6 6l7.4 4.6L19.4 6z"}},
    {"code", {"M3 6h18a2 2 0 0 1 2 2v8a2 2 0 0 1-2 2H3a2 2 0 0 1-2-2V8a2 2 0 0 1 2-2zm0 2v8h18V8zm2.5 2.5h3v3h-3zm5 0h3v3h-3zm5 0h3v3h-3z"}},
    {"lock-reset", {"M13 3a9 9 0 0 0-9 9H1l3.9 3.9L8.8 12H6a7 7 0 1 1 2.1 5l-1.4 1.4A9 9 0 1 0 13 3zm-2 7V9a2 2 0 0 1 4 0v1a1 1 0 0 1 1 1v4a1 1 0 0 1-1 1h-4a1 1 0 0 1-1-1v-4a1 1 0 0 1 1-1zm1 0h2V9a1 1 0 0 0-2 0z"}},
    {"logout", {"M5 3h8v2H5v14h8v2H5a2 2 0 0 1-2-2V5a2 2 0 0 1 2-2zm11.2 4.6L21 12l-4.8 4.4-1.4-1.4 2.4-2H9v-2h8.2l-2.4-2z"}},

    // The course pages, the dashboard and the find dialog.
    {"search", {"M15.5 14h-.79l-.28-.27A6.47 6.47 0 0 0 16 9.5 6.5 6.5 0 1 0 9.5 16c1.61 0 3.09-.59 4.23-1.57l.27.28v.79l5 4.99L20.49 19l-4.99-5zm-6 0C7.01 14 5 11.99 5 9.5S7.01 5 9.5 5 14 7.01 14 9.5 11.99 14 9.5 14z"}},
    {"play", {"M8 5v14l11-7z"}},
    {"play-circle", {"M12 2a10 10 0 1 0 0 20 10 10 0 0 0 0-20zm-2 14.5v-9l6 4.5z"}},
    {"play-circle-outline", {"M10 16.5l6-4.5-6-4.5zM12 2a10 10 0 1 0 0 20 10 10 0 0 0 0-20zm0 18a8 8 0 1 1 0-16 8 8 0 0 1 0 16z"}},
    {"pause-circle", {"M12 2a10 10 0 1 0 0 20 10 10 0 0 0 0-20zm-1 14H9V8h2zm4 0h-2V8h2z"}},
    {"check-circle", {"M12 2a10 10 0 1 0 0 20 10 10 0 0 0 0-20zm-2 15l-5-5 1.4-1.4 3.6 3.6 7.6-7.6L19 8z"}},
    {"document", {"M14 2H6a2 2 0 0 0-2 2v16a2 2 0 0 0 2 2h12a2 2 0 0 0 2-2V8zm2 16H8v-2h8zm0-4H8v-2h8zm-3-5V3.5L18.5 9z"}},
    {"chevron-right", {"M10 6L8.6 7.4 13.2 12l-4.6 4.6L10 18l6-6z"}},
    {"expand-more", {"M16.6 8.6L12 13.2 7.4 8.6 6 10l6 6 6-6z"}},
    {"expand-less", {"M12 8l-6 6 1.4 1.4 4.6-4.6 4.6 4.6L18 14z"}},
    {"clock", {"M12 2a10 10 0 1 0 0 20 10 10 0 0 0 0-20zm0 18a8 8 0 1 1 0-16 8 8 0 0 1 0 16zm.5-13H11v6l5.2 3.2.8-1.3-4.5-2.7z"}},
    {"lesson", {"M4 6H2v14a2 2 0 0 0 2 2h14v-2H4zm16-4H8a2 2 0 0 0-2 2v12a2 2 0 0 0 2 2h12a2 2 0 0 0 2-2V4a2 2 0 0 0-2-2zm-8 12.5v-9l6 4.5z"}},
    {"arrow-down", {"M11 4h2v12l5.5-5.5 1.4 1.4L12 19.8l-7.9-7.9 1.4-1.4L11 16z"}},
    {"close", {"M19 6.4L17.6 5 12 10.6 6.4 5 5 6.4 10.6 12 5 17.6 6.4 19 12 13.4 17.6 19 19 17.6 13.4 12z"}},
    {"course", {"M5 13.2v4L12 21l7-3.8v-4L12 17zM12 3L1 9l11 6 9-4.9V17h2V9z"}},
    {"chapter", {"M10 4H4a2 2 0 0 0-2 2v12a2 2 0 0 0 2 2h16a2 2 0 0 0 2-2V8a2 2 0 0 0-2-2h-8z"}},
    {"arrow-forward", {"M12 4l-1.4 1.4 5.6 5.6H4v2h12.2l-5.6 5.6L12 20l8-8z"}},
    {"hourglass", {"M6 2v6l4 4-4 4v6h12v-6l-4-4 4-4V2zm10 14.5V20H8v-3.5l4-4zm-4-5l-4-4V4h8v3.5z"}},
    {"search-off", {"M15.5 14h-.8l-.3-.3A6.5 6.5 0 0 0 3 9h2a4.5 4.5 0 1 1 4 5v2a6.5 6.5 0 0 0 4.7-1.6l.3.3v.8l5 5 1.5-1.5zM7.1 12.9L4.9 10.7 3.5 12.1l2.2 2.2-2.2 2.2 1.4 1.4 2.2-2.2 2.2 2.2 1.4-1.4-2.2-2.2 2.2-2.2-1.4-1.4z"}},

    // The player.
    {"pause", {"M6 5h4v14H6zM14 5h4v14h-4z"}},
    {"replay10", {"M12 1.5v7l-4.5-3.5zM9.6 10.2h1.2v5.6H9.6zM14.1 10.1c1.3 0 2 1.1 2 2.9s-.7 2.9-2 2.9-2-1.1-2-2.9.7-2.9 2-2.9zm0 1c-.5 0-.8.6-.8 1.9s.3 1.9.8 1.9.8-.6.8-1.9-.3-1.9-.8-1.9z",
                  "M12 5a7 7 0 1 1-7 7"}},
    {"forward10", {"M12 1.5v7l4.5-3.5zM9.6 10.2h1.2v5.6H9.6zM14.1 10.1c1.3 0 2 1.1 2 2.9s-.7 2.9-2 2.9-2-1.1-2-2.9.7-2.9 2-2.9zm0 1c-.5 0-.8.6-.8 1.9s.3 1.9.8 1.9.8-.6.8-1.9-.3-1.9-.8-1.9z",
                   "M12 5a7 7 0 1 0 7 7"}},
    {"seek-locked", {"M7 10V7.5a5 5 0 0 1 10 0V10h1a1.5 1.5 0 0 1 1.5 1.5v9A1.5 1.5 0 0 1 18 22H6a1.5 1.5 0 0 1-1.5-1.5v-9A1.5 1.5 0 0 1 6 10h1zm2.2 0h5.6V7.5a2.8 2.8 0 0 0-5.6 0V10z"}},
    {"volume-off", {"M3 9v6h4l5 5V4L7 9z", "M15.5 9.5l5 5M20.5 9.5l-5 5"}},
    {"volume-low", {"M5 9v6h4l5 5V4L9 9z", "M16.5 9a4 4 0 0 1 0 6"}},
    {"volume-high", {"M3 9v6h4l5 5V4L7 9z", "M15 9a4 4 0 0 1 0 6M17.5 6a8 8 0 0 1 0 12"}},
    {"fullscreen", {nullptr, "M4 9V4h5M15 4h5v5M20 15v5h-5M9 20H4v-5"}},
    {"fullscreen-exit", {nullptr, "M9 4v5H4M20 9h-5V4M15 20v-5h5M4 15h5v5"}},
    {"player-document", {"M6 2h8l6 6v13a1 1 0 0 1-1 1H6a1 1 0 0 1-1-1V3a1 1 0 0 1 1-1zm7 1.5V9h5.5zM8 13h8v1.6H8zm0 3.5h8v1.6H8z"}},
    {"arrow", {nullptr, "M7 17L17 7M9 7h8v8"}},
    {"player-close", {nullptr, "M6 6l12 12M18 6L6 18"}},
    {"warning", {"M12 2L1 21h22zm-1 7h2v6h-2zm0 8h2v2h-2z"}},
    {"player-back", {nullptr, "M20 12H5M11 5l-7 7 7 7"}},
    {"contents", {nullptr, "M4 6h16M4 12h16M4 18h10"}},

    // The support contact.
    {"chat", {"M4 3h16a2 2 0 0 1 2 2v11a2 2 0 0 1-2 2H8l-4.5 4V5A2 2 0 0 1 4 3zm3 6v2h10V9zm0 4v2h7v-2z"}},
    {"contact-close", {"M18.3 5.7L12 12l6.3 6.3-1.4 1.4L10.6 13.4 4.3 19.7l-1.4-1.4L9.2 12 2.9 5.7l1.4-1.4 6.3 6.3 6.3-6.3z"}},
    {"contact", {"M12 2a10 10 0 1 0 0 20 10 10 0 0 0 0-20zm0 4a3.2 3.2 0 1 1 0 6.4A3.2 3.2 0 0 1 12 6zm0 14a8 8 0 0 1-6.1-2.8c.9-1.9 3.5-3 6.1-3s5.2 1.1 6.1 3A8 8 0 0 1 12 20z"}},
};

} // namespace

// Gives null for an unknown or empty name, and callers have to test for it: Icon::look() turns it
// into an empty look and Icon::paintSymbol() returns without drawing.
const IconShape *iconShape(QStringView name)
{
    // Built once, by whichever call comes first. C++ guards the initialisation of a local static,
    // which matters because look() and paint() run on render threads and several windows may have
    // one each. Afterwards the table is const and only read, so no lock is needed.
    static const QHash<QString, const IconShape *> byName = [] {
        QHash<QString, const IconShape *> table;
        // The loop variable has to stay a reference: with a copy, the stored address would point
        // at a local that is gone after each turn.
        for (const NamedShape &named : kShapes)
            table.insert(QString::fromLatin1(named.name), &named.shape);
        return table;
    }();
    // value() leaves the hash untouched when the name is missing. The view is copied into a
    // QString because that is the hash's key type, so each lookup builds a short string.
    return byName.value(name.toString(), nullptr);
}

// Lists the names in table order rather than in the hash's arbitrary one, so the result is the
// same on every run. The list is built anew on each call.
QStringList iconNames()
{
    QStringList names;
    for (const NamedShape &named : kShapes)
        names << QString::fromLatin1(named.name);
    return names;
}
