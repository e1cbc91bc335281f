#pragma once

#include "core/app_error.h"

// A web site operation failed; carries the one message for the student. Callers that can rebuild
// the web session recognise it by type.
class WebSessionError : public AppError
{
public:
    using AppError::AppError;
};
