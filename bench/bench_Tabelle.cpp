// The calculation alone for the largest table (51 rows, 1 to 100 km/h in
// steps of 1, all 1 122 cell texts), and one refill of both grids through
// the table window's button handler.
#include "amount/inputCur.h"
#include "dialogs/DU_basis.h"
#include "platform/Hinweisbox.h"
#include "platform/Toene.h"
#include "table/Tabellenrechnung.h"
#include "table/VA_Tabelle.h"

#include <QApplication>
#include <QTableWidget>
#include <benchmark/benchmark.h>

#include "Benchdaten.h"

namespace {

void BM_TabelleBerechnen51Zeilen(benchmark::State &state)
{
    const Eingabesatz e = groessteTabelle();
    for (auto _ : state) {
        std::optional<Tabelle> t = TabelleBerechnen(e);
        benchmark::DoNotOptimize(t);
        if (!t || t->mengen.size() != 51)
            state.SkipWithError("wrong table");
    }
}
BENCHMARK(BM_TabelleBerechnen51Zeilen)->Unit(benchmark::kMicrosecond);

void BM_GridsNeuFuellen(benchmark::State &state)
{
    TF_Tabelle fenster;
    fenster.aufbauen();
    fenster.tinputCur4->setText("1");
    fenster.tinputCur5->setText("100");
    fenster.tinputCur6->setText("1");
    fenster.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        fenster.BitBtn4Click();
        if (Abbruch || fenster.StringGrid1->rowCount() != 52)
            state.SkipWithError("refused");
    }
}
BENCHMARK(BM_GridsNeuFuellen)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setzeDeutscheFormate();
    Toene::setZaehler([](Ton) {});
    Hinweisbox::setFaenger([](const QString &) {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
