#pragma once

#include <QString>

// Addresses inside failure texts. Backends name the address they failed on ("Failed to open
// https://…/stream/<token>/index.m3u8."), and such an address carries the stream token, the
// local relay's secret or the host: none of it is for the student's screen, and the developer
// log gets it only masked.
//
// An address is any text from a scheme's "://" up to white space or a quote (http, https, tcp,
// hls, ...), an IP address with its port and path, or a host name followed by a path.

// The text without its addresses, tidied up where they stood ("Failed to open.").
QString withoutAddresses(const QString &text);

// The text with each address reduced to its scheme, host and port; the rest (path, query) is
// written as its length and last 4 characters, as the log writes web session ids
// ("https://zxrstudy.example/…[len=57,tail=m3u8]").
QString withMaskedAddresses(const QString &text);
