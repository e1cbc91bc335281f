#include "domain_routes.h"
#include "fake_state.h"
void installPlayerRoutes(httplib::Server &, FakeState &) {}
