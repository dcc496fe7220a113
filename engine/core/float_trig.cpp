// Single-precision trigonometry that is the same on every C library. glibc's and musl's
// (the page's) float versions differ in the last bit now and then, enough for one seed to
// play a different game in the page than on the desktop; their double versions agree, so
// the double result rounded once agrees too. These take the place of the library's for the
// whole program, glm's calls included.
#include <cmath>

extern "C" {

float sinf(float x) {
    return float(std::sin(double(x)));
}

float cosf(float x) {
    return float(std::cos(double(x)));
}

void sincosf(float x, float* s, float* c) {
    *s = float(std::sin(double(x)));
    *c = float(std::cos(double(x)));
}

float tanf(float x) {
    return float(std::tan(double(x)));
}

float asinf(float x) {
    return float(std::asin(double(x)));
}

float acosf(float x) {
    return float(std::acos(double(x)));
}

float atanf(float x) {
    return float(std::atan(double(x)));
}

float atan2f(float y, float x) {
    return float(std::atan2(double(y), double(x)));
}

}  // extern "C"
