#pragma once

// The course pages' routes: "/course-detail" (its contents holder loads the course at once) and
// "/lesson-videos". They need the course rows of the service table.
void registerCourseRoutes();
