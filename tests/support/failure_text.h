#pragma once

#include "core/app_error.h"
#include "support/run_task.h"

#include <QString>

#include <typeinfo>

// The text of the failure a task ends with, and its type when asked; "" when it succeeds.
template<class T>
QString failureText(QCoro::Task<T> task, const std::type_info **type = nullptr, int timeoutMs = 60000)
{
    try {
        runTask(std::move(task), timeoutMs);
    } catch (const std::exception &error) {
        if (type)
            *type = &typeid(error);
        return errorText(error);
    }
    return {};
}
