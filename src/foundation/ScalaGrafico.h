#pragma once

// The value axis of a chart: from and to where it runs, the step between its labelled ticks and
// the decimals its labels need. The ticks fall on round values (1, 2, 2.5 or 5 times a power of
// ten), so a chart reads "0 - 500 - 1000", never "0 - 1323 - 2646".
namespace ScalaGrafico {

struct Asse
{
    double minimo = 0;
    double massimo = 1;
    double passo = 0.2;
    int decimali = 1;
};

// The axis for values between `minimo` and `massimo` (zero is always shown): about five steps,
// each end on a step. With a `fine` above zero the axis ends there instead, as long as every
// value fits under it (a capacity the values exceed would cut their bars). No values at all
// (both ends 0) give the axis 0 - 1.
Asse asse(double minimo, double massimo, double fine = 0);

} // namespace ScalaGrafico
