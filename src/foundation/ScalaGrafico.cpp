#include "foundation/ScalaGrafico.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ScalaGrafico {

namespace {

constexpr int Intervalli = 5;

// The round step nearest above `grezzo`: 1, 2, 2.5, 5 or 10 times a power of ten.
double passoTondo(double grezzo)
{
    const double potenza = std::pow(10.0, std::floor(std::log10(grezzo)));
    for (const double m : std::array{1.0, 2.0, 2.5, 5.0, 10.0}) {
        // A relative margin: 0.3 / 0.1 must read as 3, not as 3.0000000000000004.
        if (grezzo <= m * potenza * (1 + 1e-9))
            return m * potenza;
    }
    return 10 * potenza;
}

// The decimals that show every multiple of `passo`: 0 for whole steps, 1 for 0.5, 2 for 0.25.
int decimaliDi(double passo)
{
    for (int d = 0; d < 10; ++d) {
        const double scalato = passo * std::pow(10.0, d);
        if (std::abs(scalato - std::round(scalato)) < 1e-6 * std::max(1.0, scalato))
            return d;
    }
    return 10;
}

} // namespace

Asse asse(double minimo, double massimo, double fine)
{
    minimo = std::min(minimo, 0.0);
    massimo = std::max(massimo, 0.0);
    const bool finoAllaFine = fine > 0 && fine >= massimo;
    const double alto = finoAllaFine ? fine : massimo;
    if (alto - minimo <= 0)
        return {};
    Asse a;
    a.passo = passoTondo((alto - minimo) / Intervalli);
    a.decimali = decimaliDi(a.passo);
    a.minimo = std::floor(minimo / a.passo + 1e-9) * a.passo;
    a.massimo = finoAllaFine ? fine : std::ceil(massimo / a.passo - 1e-9) * a.passo;
    return a;
}

} // namespace ScalaGrafico
