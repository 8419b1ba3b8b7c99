// Random and mutated instrument expressions through lexer, parser and interpreter.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/uTerminal.h"
#include "expr/ExprTestSupport.h"
#include "fuzz/fuzzsupport.h"

namespace {

// Starting texts for the mutator. They include deep brackets, nested calls and numbers near the
// limits of double and int.
const char* const Expressions[] = {
    "#1+#2*#3", "(#1+#2)*#3", "-(#1+1)", "max(#1;#2;#3)", "if(#1>5;#2;#3)", "2^3^2", "nroot(3;#4)",
    "min(0/0;1)", "sqrt(#1)+abs(#2)/#3", "#1==2", "deg(arcsin(#1/10))", "1,5E300*#2^#3", "log(#999)-ln(#0)",
    "((((((((#1))))))))", "if(#1;if(#2;#3;#4);max(#5;2147483647))", "pi()*eule()", "#1/=#2", "tan(rad(90))",
};

const char Alphabet[] = "#0123456789.,eE+-*/^()<>=;' \tabcdefghijklmnopqrstuvwxyz";

// A text that does not compile gives NaN, which equals nothing, so a comparison with an expected
// number fails.
double Evaluate(TTerminal& term, const std::string& source)
{
    TCompiled c;
    Compile(source, c);
    return c.Parsed ? term.Interpreter.Run(c.Program) : std::nan("");
}

void FuzzWithSeed(TTerminal& term, uint32_t seed, int count)
{
    TFuzzRun run("expressions", seed, count);
    TMutator mutator(run);
    for (int i = 0; i < run.Count; ++i) {
        std::string text;
        // Odd rounds build a text from scratch, even rounds mutate a listed expression.
        if (i % 2) {
            text.resize(run.Pick(120));
            // One character in eight on average may be any byte. The array's terminating zero is
            // left out of the alphabet by the - 1.
            for (char& c : text)
                c = run.Pick(8) == 0 ? static_cast<char>(run.Pick(256)) : Alphabet[run.Pick(sizeof Alphabet - 1)];
        } else {
            text = mutator.Mutate(Expressions[run.Pick(std::size(Expressions))]);
        }
        run.Begin(i, text);
        TCompiled c;
        Compile(text, c);
        if (c.Parsed) {
            term.Interpreter.Run(c.Program);
            ASSERT_EQ(term.Interpreter.Stack.Size(), 0u) << run.Describe();
        } else {
            ASSERT_TRUE(c.Program.empty()) << run.Describe();
        }
        run.End();
    }
}

} // namespace

TEST(FuzzExpressions, RandomAndMutatedTexts)
{
    TTerminal term;
    const double values[] = {0.0, -1.0, 1E308, -1E-320, std::nan(""), INFINITY, 2147483647.0, 3.5};
    // The eight values repeat over all channels: channel 0 gets 0.0 and channel 999 gets 3.5,
    // since 999 % 8 is 7.
    for (int ch = 0; ch < ChannelCount; ++ch)
        term.Channel(ch).value = values[ch % std::size(values)];
    const std::vector<uint32_t> seeds = FuzzSeeds("expressions", {20261215});
    for (const uint32_t seed : seeds) {
        // The seeds share about 15000 rounds, rounded down, so more seeds do not lengthen the
        // test.
        FuzzWithSeed(term, seed, 15000 / static_cast<int>(seeds.size()));
        if (testing::Test::HasFatalFailure())
            return;
    }
    // Whatever came before, a valid expression computes as always.
    term.Channel(1).value = 2;
    term.Channel(2).value = 3;
    // 2 + 3 * 4 is 14; working from left to right would give 20.
    EXPECT_EQ(Evaluate(term, "#1+#2*4"), 14.0);
}
