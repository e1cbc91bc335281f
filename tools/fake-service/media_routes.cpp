#include "domain_routes.h"
#include "fake_state.h"
void installMediaRoutes(httplib::Server &, FakeState &) {}
