#pragma once

// The password pages' routes: /forget-password (the reset page, answering with the e-mail) and
// /profile (the profile page, told at once to load the signed-in student's courses).
void registerPasswordRoutes();
