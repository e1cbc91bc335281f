/*
 * Defines the profile page's states as plain values, exactly one of which is current. The
 * variant's order must match ProfileFlow::Kind, because kind() casts the index: ProfileLoaded is
 * index 3 in both.
 */
#pragma once

#include "courses/catalogue/course_item.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

// States of the profile page.
struct ProfileLoading {
    bool operator==(const ProfileLoading &) const = default;
};
struct ProfileLoadFailed {
    QString message;
    bool operator==(const ProfileLoadFailed &) const = default;
};
struct ProfileSessionEnded {
    QString message;
    bool operator==(const ProfileSessionEnded &) const = default;
};
struct ProfileLoaded {
    QList<CourseItem> courses;
    bool changingPassword = false;
    bool passwordChanged = false;
    std::optional<QString> passwordError;
    // Compares the courses and the password fields too, so setState() lets a change in just one
    // flag through as a new state.
    bool operator==(const ProfileLoaded &) const = default;
};

using ProfileState = std::variant<ProfileLoading, ProfileLoadFailed, ProfileSessionEnded, ProfileLoaded>;
