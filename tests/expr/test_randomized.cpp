/*
 * Feeds random texts, mutated expressions and printed expression trees through Compile and runs
 * the resulting programs on one terminal's interpreter. The first two kinds go through Check,
 * which follows the stack height of each compiled program on paper before running it. The trees
 * take another path: each is printed to text and compiled, and also evaluated directly, and both
 * results must agree. One seeded generator supplies the choices in sequence, so an added or
 * removed draw changes every case after it.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "ExprTestSupport.h"
#include "core/uTerminal.h"

namespace {

// Pieces that random texts are made of: every character class the lexer knows, whole
// function names and channel references, and characters it must refuse.
const char* const Pieces[] = {
    "0", "1", "7", "12", "2147483648", ".", ",", "#", "#5", "#999", "#1000", "+", "-", "*", "/", "^",
    "=", "==", "/=", "<", "<=", ">", ">=", "(", ")", ";", "'", "\"", "/'", " ", "\t", "\r", "\x01",
    "\x7f", "\xc3\xa4", "e", "x", "min(", "max(", "pi()", "sheet(", "if(", "SIN(", "cos(", "tan(",
    "arcsin(", "arccos(", "arctan(", "deg(", "rad(", "sqrt(", "nroot(", "eule()", "log(", "ln(", "abs(",
};

// Starting points for Mutated. They lie close to valid expressions, so that after a few edits many
// still compile and reach the interpreter.
const char* const Seeds[] = {
    "#1+#2*#3", "(#1+#2)*#3", "-(#1+1)", "max(#1;#2;#3)", "if(#1>5;#2;#3)", "2^3^2", "nroot(3;#4)",
    "sheet(#2)", "min(0/0;1)", "sqrt(#1)+abs(#2)/#3", "'a/'b'", "#1==2", "deg(arcsin(#1/10))",
};

// Values that push operators to their edges: both zeros for division, and magnitudes whose product
// overflows, as 1e300 * 1e300 gives infinity.
const double ChannelValues[] = {0.0, -0.0, 1.0, -1.0, 0.5, 1e-7, 1e300, -1e300,
                                std::numeric_limits<double>::infinity(), ErrorNaN, 3.0, 2147483647.0};

// Stores a requested number unchanged, so the next CurrentSheetNumber returns it at once, whether
// or not it lies within SheetCount.
class FakeSheets : public ISheetSwitch {
public:
    int CurrentSheetNumber() override { return Current; }
    int SheetCount() override { return 4; }
    void RequestSheet(int number) override { Current = number; }
    int Current = 1;
};

class Randomized : public ::testing::Test {
protected:
    Randomized() { Term.Interpreter.Sheets = &Sheets; }
    // Sheets is declared after Term and so is destroyed before it; the pointer is cleared while
    // both still exist.
    ~Randomized() override { Term.Interpreter.Sheets = nullptr; }

    // Appends whole pieces until the length is reached and then cuts to it, so the last piece may
    // be split: length 3 with "sqrt(" gives "sqr". A drawn length of 0 gives an empty text.
    std::string RandomText(std::size_t maxLength)
    {
        const std::size_t length = std::uniform_int_distribution<std::size_t>(0, maxLength)(Rng);
        std::string s;
        while (s.size() < length)
            s += Pieces[Pick(std::size(Pieces))];
        s.resize(length);
        return s;
    }

    // Applies one to four edits to a seed, each working on the result of the one before.
    std::string Mutated()
    {
        std::string s = Seeds[Pick(std::size(Seeds))];
        const int edits = 1 + static_cast<int>(Pick(4));
        for (int i = 0; i < edits; ++i) {
            // The position may be one past the last character, so insertions can also append, and
            // an emptied text still has the valid position 0.
            const std::size_t at = Pick(s.size() + 1);
            switch (Pick(4)) {
            case 0:
                s.insert(at, Pieces[Pick(std::size(Pieces))]);
                break;
            case 1:
                // Removes up to three characters; erase stops at the end of the text by itself.
                s.erase(at, Pick(4));
                break;
            case 2:
                // There is no character to overwrite when the position is the end.
                if (at < s.size())
                    s[at] = static_cast<char>(Pick(256));
                break;
            default:
                // Inserts a copy of the tail. substr returns a separate string, so s may change
                // while the copy is inserted.
                s.insert(at, s.substr(Pick(s.size() + 1)));
                break;
            }
        }
        // Tail copies can double the text with each edit, hence the cut to 255 characters, the
        // length the nesting tests use for an instrument's expression.
        if (s.size() > 255)
            s.resize(255);
        return s;
    }

    // Draws from 0 to n - 1. n must be at least 1, because n - 1 wraps around for 0.
    std::size_t Pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(Rng); }

    // Lexes, parses and runs one text and checks what must hold for any text.
    void Check(const std::string& source)
    {
        // PrintToString escapes control characters, so a failing text stays readable in the
        // report.
        SCOPED_TRACE(::testing::PrintToString(source));
        TCompiled c;
        Compile(source, c);
        std::size_t channelTokens = 0;
        for (const auto& t : c.Tokens)
            channelTokens += t->Kind == tkChannel;
        // Channels holds one entry for each channel token, repeats included: "#1+#1" must give
        // two.
        ASSERT_EQ(channelTokens, c.Channels.Count());
        for (int32_t ch : c.Channels)
            ASSERT_TRUE(ch >= 0 && ch < ChannelCount);
        if (c.Empty) {
            ASSERT_TRUE(c.Tokens.empty() && !c.Lexed);
        }
        // A text that fails must not leave half a program behind. It also ends here without being
        // counted in Compiled.
        if (!c.Parsed) {
            ASSERT_TRUE(c.Program.empty());
            return;
        }
        ++Compiled;
        // The program is well formed: every step finds its operands, one value remains, and
        // it refers only to tokens the instrument owns, each at most once.
        std::set<const TToken*> owned;
        for (const auto& t : c.Tokens)
            owned.insert(t.get());
        std::set<const TToken*> seen;
        // The stack height the program would have at each step. "#1+#2*#3" becomes #1 #2 #3 * +,
        // which gives 1, 2, 3, 2, 1.
        std::size_t depth = 0;
        for (const TToken* t : c.Program) {
            ASSERT_TRUE(owned.count(t));
            // insert reports false for a token already present, which catches a token used twice.
            ASSERT_TRUE(seen.insert(t).second);
            switch (t->Kind) {
            case tkInt:
            case tkReal:
            case tkChannel:
                ++depth;
                break;
            case tkOperator: {
                const auto* op = static_cast<const TOperatorToken*>(t);
                // The lexer also knows operators that no expression accepts, such as "="; these
                // must not get into a program.
                ASSERT_TRUE(OperatorTable()[op->Op].Infix);
                ASSERT_EQ(op->Eval, OperatorTable()[op->Op].Eval);
                ASSERT_GE(depth, 2u);
                --depth;
                break;
            }
            case tkFunction: {
                const auto* f = static_cast<const TFunctionToken*>(t);
                ASSERT_TRUE(FunctionArgCountOk(f->Function, f->ArgCount));
                // Checked before the subtraction, because depth is unsigned and would wrap around
                // instead of going negative.
                ASSERT_GE(depth, static_cast<std::size_t>(f->ArgCount));
                // The arguments are replaced by one result: pi() raises the height by one, if with
                // three arguments lowers it by two.
                depth = depth - f->ArgCount + 1;
                break;
            }
            default:
                FAIL() << "token kind " << t->Kind << " in a program";
            }
            // Tested after every step, since the peak in the middle matters and not the final
            // height.
            ASSERT_LE(depth, TUPNStack::Capacity);
        }
        ASSERT_EQ(depth, 1u);
        // A channel that occurs twice is written twice, and the later draw counts.
        for (int32_t ch : c.Channels)
            Term.Channel(ch).value = ChannelValues[Pick(std::size(ChannelValues))];
        Term.Interpreter.Run(c.Program);
        // Run has to take its result off as well, or it would remain for the next text on the same
        // interpreter.
        ASSERT_EQ(Term.Interpreter.Stack.Size(), 0u);
    }

    // Each test gets a new fixture, so each starts from this seed regardless of the tests run
    // before it.
    std::mt19937 Rng{20240611};
    TTerminal Term;
    FakeSheets Sheets;
    int Compiled = 0;
};

TEST_F(Randomized, RandomTexts)
{
    for (int i = 0; i < 100000; ++i) {
        // Every tenth text may reach 255 characters; the others stay short, which gives them a
        // better chance to compile.
        Check(RandomText(i % 10 == 0 ? 255 : 24));
        // A failed ASSERT only leaves Check, so the loop has to stop itself.
        if (HasFatalFailure())
            return;
    }
    EXPECT_GT(Compiled, 1000); // the generator reaches the parser and interpreter
}

TEST_F(Randomized, MutatedExpressions)
{
    for (int i = 0; i < 100000; ++i) {
        Check(Mutated());
        if (HasFatalFailure())
            return;
    }
    EXPECT_GT(Compiled, 5000);
}

// A random expression tree, printed with as few brackets as precedence and left association
// allow, must evaluate exactly like the tree itself.
struct TNode {
    enum TKind { Leaf, Channel, Binary, Negate, Min, If } Kind;
    // The number of a Leaf, but the channel number, not its content, for a Channel.
    double Value = 0;
    std::string Text;
    char Op = 0;
    // One child for Negate, two for Binary, one to three for Min, and condition, then and else for
    // If.
    std::vector<std::unique_ptr<TNode>> Children;
};

// Only the order of the numbers matters. The comparisons share one level, so a chain of them
// groups from the left.
int Precedence(char op)
{
    switch (op) {
    case '<':
    case '>':
    case '=':
        return 6;
    case '+':
    case '-':
        return 8;
    case '*':
    case '/':
        return 9;
    default:
        return 10; // '^'
    }
}

// Null means that the operator is printed as its own character.
const char* Symbol(char op) { return op == '=' ? "==" : op == '<' ? "<" : op == '>' ? ">" : nullptr; }

class TreeGenerator {
public:
    // Keeps a reference: the trees continue the caller's sequence of draws, and the generator
    // passed in must outlive this object.
    explicit TreeGenerator(std::mt19937& rng) : Rng(rng) {}

    std::unique_ptr<TNode> Make(int depth)
    {
        auto n = std::make_unique<TNode>();
        // At depth 0 only leaves and channels can be drawn, which ends the recursion. Above that,
        // the draws 2, 3 and 4 all give a binary node.
        const int kind = depth <= 0 ? Pick(2) : Pick(8);
        if (kind == 0) {
            n->Kind = TNode::Leaf;
            // No value is negative, because a minus is a node of its own. All are exact in binary,
            // so text and value mean the same double.
            static const std::pair<const char*, double> leaves[] = {
                {"0", 0}, {"1", 1}, {"2", 2}, {"3", 3}, {"10", 10}, {"1,5", 1.5}, {"0.25", 0.25}};
            const auto& leaf = leaves[Pick(std::size(leaves))];
            n->Text = leaf.first;
            n->Value = leaf.second;
        } else if (kind == 1) {
            n->Kind = TNode::Channel;
            const int ch = 1 + Pick(4);
            n->Text = "#";
            n->Text += std::to_string(ch);
            n->Value = ch;
        } else if (kind == 5) {
            n->Kind = TNode::Negate;
            n->Children.push_back(Make(depth - 1));
        } else if (kind == 6) {
            n->Kind = TNode::Min;
            const int args = 1 + Pick(3);
            for (int i = 0; i < args; ++i)
                n->Children.push_back(Make(depth - 1));
        } else if (kind == 7) {
            n->Kind = TNode::If;
            for (int i = 0; i < 3; ++i)
                n->Children.push_back(Make(depth - 1));
        } else {
            n->Kind = TNode::Binary;
            static const char ops[] = {'+', '-', '*', '/', '^', '<', '>', '='};
            n->Op = ops[Pick(std::size(ops))];
            n->Children.push_back(Make(depth - 1));
            n->Children.push_back(Make(depth - 1));
        }
        return n;
    }

private:
    int Pick(std::size_t n) { return static_cast<int>(std::uniform_int_distribution<std::size_t>(0, n - 1)(Rng)); }
    std::mt19937& Rng;
};

// Prints the node as an operand or as the side of an operator of the given precedence.
std::string Print(const TNode& n, int parentPrecedence = 0, bool rightSide = false)
{
    switch (n.Kind) {
    case TNode::Leaf:
    case TNode::Channel:
        return n.Text;
    case TNode::Negate: {
        // A minus is only allowed first in an expression, and binds to the operand after it.
        std::string s = "(-";
        // 100 is above every operator's precedence, so a binary operand gets brackets: negating
        // 2^2 prints (-(2^2)), while -2^2 would square -2.
        s += Print(*n.Children[0], 100);
        return s + ")";
    }
    case TNode::Min:
    case TNode::If: {
        std::string s = n.Kind == TNode::Min ? "min(" : "if(";
        for (std::size_t i = 0; i < n.Children.size(); ++i)
            s += (i ? ";" : "") + Print(*n.Children[i]);
        return s + ")";
    }
    case TNode::Binary: {
        const int p = Precedence(n.Op);
        const char* symbol = Symbol(n.Op);
        std::string s = Print(*n.Children[0], p, false) + (symbol ? symbol : std::string(1, n.Op)) +
                        Print(*n.Children[1], p, true);
        // Equal precedence needs brackets only on the right: (a-b)-c prints as a-b-c, but a-(b-c)
        // must keep them.
        const bool bracket = p < parentPrecedence || (p == parentPrecedence && rightSide);
        return bracket ? "(" + s + ")" : s;
    }
    }
    return {};
}

double Evaluate(const TNode& n, const TTerminal& term)
{
    switch (n.Kind) {
    case TNode::Leaf:
        return n.Value;
    case TNode::Channel:
        return term.ChannelValue(static_cast<int>(n.Value));
    case TNode::Negate:
        return -1.0 * Evaluate(*n.Children[0], term);
    case TNode::Min: {
        // Goes from the last argument to the first, which matters for NaN because every comparison
        // with it is false: min(0/0;1) gives 1, while min(1;0/0) stays NaN.
        double r = Evaluate(*n.Children.back(), term);
        for (std::size_t i = n.Children.size() - 1; i-- > 0;) {
            const double v = Evaluate(*n.Children[i], term);
            if (v < r)
                r = v;
        }
        return r;
    }
    case TNode::If:
        // A condition counts as true only above 0.000001, so a NaN condition selects the third
        // child.
        return Evaluate(*n.Children[0], term) > 0.000001 ? Evaluate(*n.Children[1], term)
                                                          : Evaluate(*n.Children[2], term);
    case TNode::Binary: {
        const double a = Evaluate(*n.Children[0], term);
        const double b = Evaluate(*n.Children[1], term);
        switch (n.Op) {
        case '+':
            return a + b;
        case '-':
            return a - b;
        case '*':
            return a * b;
        case '/':
            // The test is also true for -0.0, so dividing by either zero gives ErrorNaN and not
            // infinity.
            return b == 0.0 ? ErrorNaN : a / b;
        case '^':
            return Power(a, b);
        case '<':
            return a < b;
        case '>':
            return a > b;
        default:
            return a == b;
        }
    }
    }
    return 0;
}

TEST_F(Randomized, PrintedTreesEvaluateLikeTheTree)
{
    TreeGenerator generator(Rng);
    // Gives -0.75, 0.5, 1.75 and 3, covering both signs and values on both sides of 1.
    for (int ch = 1; ch <= 4; ++ch)
        Term.Channel(ch).value = ch * 1.25 - 2;
    for (int i = 0; i < 50000; ++i) {
        const auto tree = generator.Make(1 + i % 5);
        const std::string source = Print(*tree);
        SCOPED_TRACE(source);
        TCompiled c;
        Compile(source, c);
        ASSERT_TRUE(c.Parsed);
        const double expected = Evaluate(*tree, Term);
        const double result = Term.Interpreter.Run(c.Program);
        // NaN is unequal to itself and needs its own branch. Everything else must match exactly,
        // not just closely.
        if (std::isnan(expected))
            ASSERT_TRUE(std::isnan(result)) << result;
        else
            ASSERT_EQ(result, expected);
    }
}

} // namespace
