// The interpreter alone on a program of 20 tokens, as Calculate runs it under the lock.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "expr/uLists.h"
#include "core/uTerminal.h"
#include "expr/UInterpreter.h"
#include "expr/ULexer.h"
#include "expr/UParser.h"

namespace {

void Interpret20Tokens(benchmark::State& state)
{
    // Setup runs before the timed loop, so lexing and parsing are not part of the measured time.
    TTerminal term;
    for (int ch = 1; ch <= 7; ++ch)
        term.Channel(ch).value = ch * 1.5;
    TTokenList tokens;
    TIntList channels;
    TProgram program;
    TLexer lexer;
    TParser parser;
    const char* source = "(#1+#2)*#3-#4/2+max(#5;#6)^2+abs(#7-1)";
    // Ten operands and ten operators or functions make the 20; brackets and the semicolon leave
    // nothing in the program. A changed formula needs a changed count here.
    if (!lexer.Tokenise(source, tokens, channels) || !parser.Parse(tokens, program) || program.size() != 20) {
        state.SkipWithError("the program does not have 20 tokens");
        return;
    }
    // DoNotOptimize keeps each result in use, so the compiler cannot drop the call.
    for (auto _ : state)
        benchmark::DoNotOptimize(term.Interpreter.Run(program));
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(source);
}

BENCHMARK(Interpret20Tokens)->Repetitions(3)->DisplayAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
