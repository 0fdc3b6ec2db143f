/*
 * Loads the help document and checks its bytes, its header tables and the format and length of
 * each paragraph. The text is split at CR LF, and ParseParagraph reads the control words that open
 * a line into a Format. A paragraph without control words keeps the format of the one before it,
 * so paragraphs must be parsed in order with the format handed along. This is not a general RTF
 * reader: it knows just the few control words this document may use and reports others as
 * failures.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// The help document is plain RTF with one paragraph a line; these tests hold it to that structure, so that a
// rewritten document still shows as the help window expects.
namespace {

std::string ReadHelp() {
    // Binary mode keeps the line ends as stored. A file that cannot be opened gives an empty
    // string, which the tests catch through their first assertions.
    std::ifstream in(std::string(QV_CONTENT_DIR) + "/help.rtf", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> SplitCrLf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2) {
        lines.push_back(text.substr(start, at - start));
    }
    // Text after the last CR LF becomes a line of its own, but a closing CR LF adds no empty one.
    // Empty lines in between are kept: "a", two line ends and "b" give three lines.
    if (start < text.size()) {
        lines.push_back(text.substr(start));
    }
    return lines;
}

struct Format {
    // These defaults are the state that \plain returns to; RTF counts font size in half points, so
    // 24 means 12 points.
    int font = 0;
    int size = 24;
    int colour = 0;
    bool bold = false;
    bool italic = false;
    bool operator==(const Format&) const = default;
};

struct Paragraph {
    Format format;
    std::string text;
    bool hasFormatting = false;
};

// Reads the control words at the start of a paragraph's line and the text after them.
Paragraph ParseParagraph(const std::string& line, Format current) {
    Paragraph p{current, "", false};
    std::size_t i = 0;
    // Stops at the first character that does not begin a control word, so everything from there on
    // is the paragraph's text.
    while (i < line.size() && line[i] == '\\' && i + 1 < line.size() && std::isalpha(line[i + 1])) {
        std::size_t j = i + 1;
        while (j < line.size() && std::isalpha(line[j])) {
            ++j;
        }
        const std::string word = line.substr(i + 1, j - i - 1);
        // Stays -1 when the word has no number. That makes \b switch bold on, since -1 is not 0,
        // while \b0 switches it off.
        int value = -1;
        std::size_t k = j;
        while (k < line.size() && std::isdigit(line[k])) {
            ++k;
        }
        if (k > j) {
            value = std::stoi(line.substr(j, k - j));
        }
        if (k < line.size() && line[k] == ' ') {
            ++k;  // the blank that ends a control word is not text
        }
        p.hasFormatting = true;
        // Drops whatever was inherited or set earlier on the line, so \plain has to come before
        // the words that build the format. \plain\f4\fs20\b ends as font 4, size 20, colour 0,
        // bold.
        if (word == "plain") {
            p.format = Format{};
        } else if (word == "f") {
            p.format.font = value;
        } else if (word == "fs") {
            p.format.size = value;
        } else if (word == "cf") {
            p.format.colour = value;
        } else if (word == "b") {
            p.format.bold = value != 0;
        } else if (word == "i") {
            p.format.italic = value != 0;
        } else {
            ADD_FAILURE() << "unexpected control word \\" << word << " in: " << line;
        }
        i = k;
    }
    p.text = line.substr(i);
    return p;
}

TEST(HelpDocumentTest, IsSevenBitRtfWithCrLfLines) {
    const std::string text = ReadHelp();
    ASSERT_FALSE(text.empty());
    // Unsigned on purpose: where plain char is signed, bytes from 128 up would be negative and
    // pass the comparison.
    for (unsigned char c : text) {
        EXPECT_LT(c, 128) << "7-bit only";
        EXPECT_NE(c, '\t') << "no tab characters";
    }
    // Each CR needs its LF and the reverse. SplitCrLf relies on this, as a lone one would stay
    // inside a line.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "a bare line feed at " << i;
        }
        if (text[i] == '\r') {
            EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "a bare carriage return at " << i;
        }
    }
}

TEST(HelpDocumentTest, HeaderFontAndColourTables) {
    const std::vector<std::string> lines = SplitCrLf(ReadHelp());
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0],
              "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fnil MS Sans Serif;}{\\f1\\fnil\\fcharset2 Symbol;}"
              "{\\f2\\fswiss\\fprq2 System;}{\\f3\\fswiss\\fprq2 Nebraska;}{\\f4\\fnil Times New Roman;}"
              "{\\f5\\froman\\fprq2 Times New Roman;}}");
    EXPECT_EQ(lines[1],
              "{\\colortbl\\red0\\green0\\blue0;\\red0\\green128\\blue0;\\red255\\green0\\blue0;"
              "\\red0\\green128\\blue128;\\red128\\green0\\blue128;}");
    EXPECT_TRUE(lines[2].starts_with("\\deflang1033\\pard\\plain")) << lines[2];
    EXPECT_EQ(lines.back(), "\\par }");
}

TEST(HelpDocumentTest, FifteenParagraphsOfTheirFormatAndLength) {
    const std::vector<std::string> lines = SplitCrLf(ReadHelp());
    ASSERT_EQ(lines.size(), 18u) << "header, colours, 15 paragraphs, closing line";

    const Format title{3, 32, 1, true, true};
    const Format body{4, 20, 0, true, false};
    // Differs from body only in not being bold.
    const Format empty{4, 20, 0, false, false};
    const struct {
        Format format;
        int length;  // -1: any text of this paragraph's own
        bool trailingBlank;
        bool startsGroup;
    } kParagraphs[] = {
        {title, 9, false, true},  {empty, 0, false, true},  {body, 35, true, true},   {body, 11, false, false},
        {empty, 0, false, true},  {body, 34, true, true},   {body, 18, false, false}, {empty, 0, false, true},
        {body, 10, false, true},  {body, 41, false, false}, {body, 20, false, false}, {body, 43, false, false},
        {body, 25, false, false}, {empty, 0, false, true},  {empty, 0, false, false},
    };
    Format current;
    std::vector<std::string> texts;
    for (std::size_t n = 0; n < std::size(kParagraphs); ++n) {
        std::string line = lines[n + 2];
        // The first paragraph follows the document settings on its line, the others follow \par
        // and its blank. The lead stops before \plain, which is left for ParseParagraph.
        const std::string lead = n == 0 ? "\\deflang1033\\pard" : "\\par ";
        ASSERT_TRUE(line.starts_with(lead)) << "paragraph " << n + 1 << ": " << line;
        line = line.substr(lead.size());
        const Paragraph p = ParseParagraph(line, current);
        SCOPED_TRACE("paragraph " + std::to_string(n + 1) + ": " + line);
        EXPECT_EQ(p.hasFormatting, kParagraphs[n].startsGroup);
        if (p.hasFormatting) {
            EXPECT_TRUE(line.starts_with("\\plain")) << "a group begins with \\plain";
        }
        EXPECT_EQ(p.format, kParagraphs[n].format);
        // The length counts characters after the control words, including a trailing blank.
        EXPECT_EQ(p.text.size(), static_cast<std::size_t>(kParagraphs[n].length));
        EXPECT_EQ(!p.text.empty() && p.text.back() == ' ', kParagraphs[n].trailingBlank);
        // Control words are parsed only at the start, so a backslash or brace found here means
        // formatting in the middle of the text.
        EXPECT_EQ(p.text.find_first_of("{}\\"), std::string::npos) << "text only";
        // Handed to the next paragraph: the fourth has no control words and must come out as body
        // because the third set it.
        current = p.format;
        texts.push_back(p.text);
    }
    EXPECT_EQ(texts[0], "Umbravine") << "the book's title, as the reader window shows it";
    EXPECT_NE(texts[2].find("[<]"), std::string::npos);
    EXPECT_NE(texts[2].find("[>]"), std::string::npos);
    EXPECT_NE(texts[5].find("[RESET]"), std::string::npos);
    EXPECT_EQ(texts[8], "[  ]  [  ]");
}

}  // namespace
