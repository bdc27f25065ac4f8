// Starting a program under an X server and timing it to its first paint, as
// the benchmark probe of the forms reports it: shared by the player's and the
// designer's start benchmarks.
#pragma once
#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

namespace benchstart {

inline double NowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// What a start reports with its first paint: the time spent in each kind of
// work (the player's probe) and the peak memory (both programs).
struct Phases {
  double lookups = 0, labels = 0, media = 0, pictures = 0, rows = 0, activation = 0, paint = 0, peakKb = 0;
};

inline Phases ParsePhases(const QByteArray& line) {
  Phases p;
  const QList<QByteArray> words = line.simplified().split(' ');
  for (int i = 1; i + 1 < words.size(); i += 2) {
    const double v = words[i + 1].toDouble();
    const QByteArray& k = words[i];
    if (k == "lookups") p.lookups = v;
    else if (k == "labels") p.labels = v;
    else if (k == "media") p.media = v;
    else if (k == "pictures") p.pictures = v;
    else if (k == "rows") p.rows = v;
    else if (k == "activation") p.activation = v;
    else if (k == "paint") p.paint = v;
    else if (k == "peak") p.peakKb = v;
  }
  return p;
}

// The "peak later" a lingering program reports, once it is all there.
inline bool LaterPeak(const QByteArray& out, double* kb) {
  const int at = out.indexOf("peak later ");
  if (at < 0 || out.indexOf('\n', at) < 0) return false;
  if (kb) *kb = out.mid(at + 11, out.indexOf('\n', at) - at - 11).toDouble();
  return true;
}

// Starts `program` in `workDir` and returns the milliseconds from its start to
// the first paint of `watchedForm` ("1": the main form) that it reports;
// nothing when it reports none. `phases` gets what the program reports beside it.
// With `lingerMs`, the program runs that much longer and `laterPeakKb` gets
// the most memory it has held by then.
inline std::optional<double> TimeToFirstPaint(const QString& display, const QString& program, const QString& workDir,
                                              const QString& watchedForm = "1", Phases* phases = nullptr,
                                              int lingerMs = 0, double* laterPeakKb = nullptr) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", display);
  env.insert("QT_QPA_PLATFORM", "xcb");
  env.remove("XAUTHORITY");
  env.insert("PELMORA_BENCH_FIRST_PAINT", watchedForm);
  if (lingerMs > 0) env.insert("PELMORA_BENCH_LINGER_MS", QString::number(lingerMs));
  env.insert("GST_PLUGIN_FEATURE_RANK",
             "openalsink:NONE,pulsesink:NONE,jackaudiosink:NONE,oss4sink:NONE,osssink:NONE");
  p.setProcessEnvironment(env);
  p.setWorkingDirectory(workDir);
  p.setProcessChannelMode(QProcess::SeparateChannels);
  p.setStandardErrorFile(QProcess::nullDevice());
  const double start = NowMs();
  p.start(program, {});
  std::optional<double> result;
  QByteArray out;
  const double end = start + 60000;
  while (NowMs() < end && p.state() != QProcess::NotRunning) {
    p.waitForReadyRead(100);
    out += p.readAllStandardOutput();
    const int at = out.indexOf("first paint ");
    if (at >= 0 && out.indexOf('\n', at) > at) {
      result = out.mid(at + 12, out.indexOf('\n', at) - at - 12).toDouble() - start;
      const int ph = out.indexOf("phases ");
      if (phases && ph >= 0) *phases = ParsePhases(out.mid(ph, out.indexOf('\n', ph) - ph));
      if (lingerMs <= 0) break;
    }
    if (lingerMs > 0 && LaterPeak(out, laterPeakKb)) break;
  }
  if (!p.waitForFinished(20000)) {
    p.kill();
    p.waitForFinished(5000);
  }
  if (lingerMs > 0) LaterPeak(out + p.readAllStandardOutput(), laterPeakKb);
  return result;
}

}  // namespace benchstart
