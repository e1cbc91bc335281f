#pragma once

class ServiceRegistry;

// The course rows of the service table (17, 21, 27). They need ApiSettings, the URL launcher and
// the account rows, which the caller registers.
void registerCourseServices(ServiceRegistry &registry);
