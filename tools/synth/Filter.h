#pragma once
// A state-variable filter (the trapezoidal form): low, band and high pass from one state,
// stable while its cutoff sweeps every sample.
namespace synth {

class Filter {
 public:
  struct Output {
    double low, band, high;
  };

  explicit Filter(double cutoffHz = 1000, double q = 0.707);

  void Tune(double cutoffHz, double q);
  Output Process(double x);
  double LowPass(double x) { return Process(x).low; }
  double BandPass(double x) { return Process(x).band; }
  double HighPass(double x) { return Process(x).high; }

 private:
  double k_ = 1, a1_ = 0, a2_ = 0, a3_ = 0;
  double s1_ = 0, s2_ = 0;
};

}  // namespace synth
