#pragma once

#include "core/app_error.h"

// A failure that carries exactly one message for the student; its text form is that message.
class AuthError : public AppError
{
public:
    using AppError::AppError;
};
