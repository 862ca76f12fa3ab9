#pragma once

#include "validators/NumericValidator.h"

#include <memory>
#include <string>
#include <vector>

// Passes two lists of equal length whose elements pass one by one; two empty lists pass.
template <typename T>
class ListNumericValidator : public AbstractTestValidator
{
public:
    ListNumericValidator(const std::vector<T>* value, const std::vector<T>* expected, T tolerance)
        : value(value)
        , expected(expected)
        , tolerance(tolerance)
    {
    }

    bool validate() override
    {
        elementValidators.clear();
        // The element validators read this copy: the test may refill its result afterwards.
        checked = *value;
        if (checked.size() != expected->size()) {
            passed = false;
            return passed;
        }
        passed = true;
        for (std::size_t i = 0; i < checked.size(); ++i) {
            elementValidators.push_back(std::make_unique<NumericValidator<T>>(&checked[i], (*expected)[i], tolerance));
            passed = elementValidators.back()->validate() && passed;
        }
        return passed;
    }

    // One element text per element of the last check, in order; empty before any check.
    std::string toString() override
    {
        std::string text;
        for (const auto& element : elementValidators)
            text += element->toString();
        return text;
    }

private:
    std::vector<std::unique_ptr<NumericValidator<T>>> elementValidators;
    const std::vector<T>* value;
    const std::vector<T>* expected;
    std::vector<T> checked;
    T tolerance;
    bool passed = false;
};
