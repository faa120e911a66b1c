// The mean and the standard deviation of a list of integers. Both are not a number for an empty list.
#pragma once

#include <cmath>
#include <iterator>

namespace cvdmft::blur {

template <typename Values>
float vector_mean(const Values& values) {
    float sum = 0;
    for (const auto value : values) {
        sum += static_cast<float>(value);
    }
    return sum / static_cast<float>(std::size(values));
}

template <typename Values>
float vector_stddev(const Values& values, float mean) {
    double sum = 0;
    for (const auto value : values) {
        const float deviation = static_cast<float>(value) - mean;
        sum += deviation * deviation;
    }
    return static_cast<float>(std::sqrt(sum / static_cast<double>(std::size(values))));
}

}  // namespace cvdmft::blur
