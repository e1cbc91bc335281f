#include "domain_routes.h"
#include "fake_state.h"
void installCourseRoutes(httplib::Server &, FakeState &) {}
