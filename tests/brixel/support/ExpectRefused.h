#pragma once
// Checks that a call raises Exception with exactly the given message.

#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>
#include <string>

template <typename Call>
void ExpectRefused(Call&& call, const std::string& message)
{
    try {
        call();
        ADD_FAILURE() << "accepted, expected: " << message;
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message().toStdString(), message);
    }
}
