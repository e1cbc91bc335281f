#pragma once

#include <QString>

// Texts taken from the web site: attribute values of its pages and site-relative addresses.

// Replaces, in this order, "&lt;", "&gt;", "&quot;", "&#039;", "&#39;" and last "&amp;": a doubly
// encoded entity therefore comes out encoded once ("&amp;lt;" gives "&lt;").
QString decodeHtmlEntities(QString text);

// `path` trimmed; an http(s) address (any letter case) as it is, anything else joined to the web
// root (trailing slashes of the root dropped, one "/" between them). Empty stays empty.
QString resolveWebUrl(const QString &path, const QString &webBaseUrl);
