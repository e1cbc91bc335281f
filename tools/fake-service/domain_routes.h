#pragma once

#include <httplib.h>

class FakeState;

// Every path of the service itself (JSON API under /ostrevan/api, the web site, HLS media) and the
// domain switches under /__fake/. Route order matters: httplib takes the first pattern that matches.
void installDomainRoutes(httplib::Server &http, FakeState &state);

void installAccountRoutes(httplib::Server &http, FakeState &state);
void installCourseRoutes(httplib::Server &http, FakeState &state);
void installMediaRoutes(httplib::Server &http, FakeState &state);
// The second media host's routes (its own server on 127.0.0.2).
void installCdnRoutes(httplib::Server &http, FakeState &state);
void installPlayerRoutes(httplib::Server &http, FakeState &state);
void installSwitchRoutes(httplib::Server &http, FakeState &state);
void installUpdateRoutes(httplib::Server &http, FakeState &state);
