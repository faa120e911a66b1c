#include "blur/segmentation/poly_fit.h"

#include <Eigen/QR>
#include <algorithm>
#include <cmath>

#include "blur/segmentation/vector_statistics.h"

namespace cvdmft::blur {
namespace {

// With maximum sizes Eigen keeps everything on the stack.
template <int kMaxRows>
using Vector = Eigen::Matrix<float, Eigen::Dynamic, 1, Eigen::ColMajor, kMaxRows, 1>;
using Powers = Eigen::Matrix<float, Eigen::Dynamic, Eigen::Dynamic, Eigen::ColMajor, kMaxFitPoints, kMaxFitDegree + 1>;

float normalised(const curve_model& model, int32_t x) {
    return (static_cast<float>(x) - model.mean) / model.std;
}

void solve_coefficients(curve_model& model, std::span<const int32_t> xs, std::span<const int32_t> ys) {
    Powers powers(std::ssize(xs), model.degree + 1);
    Vector<kMaxFitPoints> targets(std::ssize(ys));
    for (Eigen::Index i = 0; i < powers.rows(); ++i) {
        const float position = normalised(model, xs[static_cast<size_t>(i)]);
        targets(i) = static_cast<float>(ys[static_cast<size_t>(i)]);
        powers(i, 0) = 1;
        for (int power = 1; power <= model.degree; ++power) {
            powers(i, power) = position * powers(i, power - 1);
        }
    }
    const Vector<kMaxFitDegree + 1> solution = powers.colPivHouseholderQr().solve(targets);
    std::copy(solution.begin(), solution.end(), model.coeffs.begin());
}

}  // namespace

bool poly_fit(curve_model& model, std::span<const int32_t> xs, std::span<const int32_t> ys, int degree) {
    if (xs.size() != ys.size() || xs.empty() || xs.size() > kMaxFitPoints || degree < 0 || degree > kMaxFitDegree) {
        return false;
    }
    const float mean = vector_mean(xs);
    const float deviation = vector_stddev(xs, mean);
    if (deviation == 0) {
        return false;
    }
    model = {.degree = degree, .mean = mean, .std = deviation};
    solve_coefficients(model, xs, ys);
    return true;
}

void eval_head_curve(const curve_model& model, std::span<const int32_t> xs, std::span<int32_t> values) {
    std::ranges::transform(xs, values.begin(), [&model](int32_t x) {
        const float position = normalised(model, x);
        float value = 0;
        float power = 1;
        for (const float coefficient : std::span(model.coeffs).first(model.degree + 1)) {
            value += power * coefficient;
            power *= position;
        }
        return fitted_to_int(value);
    });
}

int fitted_to_int(double value) {
    constexpr double kFarOff = 1e9;
    return std::isnan(value) ? 0 : static_cast<int>(std::clamp(value, -kFarOff, kFarOff));
}

}  // namespace cvdmft::blur
