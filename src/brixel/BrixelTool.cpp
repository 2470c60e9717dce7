/*
 * Turns the tool's argument list into one of two jobs and an exit code: compiling a skin index
 * source into a .kvn written beside it, or printing the listing of a built .kvn. RunBrixel chooses
 * the job from the exact count and shape of the arguments. Compile runs CompileSkinSources,
 * reports its problems to err, and writes a file only when there are none. List reads, decodes and
 * lists a file. Toolkit Exceptions from writing or reading become BrixelFileError with the file
 * name in front.
 */
#include "brixel/BrixelTool.h"

#include "brixel/BrixelCompiler.h"
#include "brixel/KvnFormat.h"
#include "brixel/KvnListing.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Paths.h"

namespace {
/** More problems than this are counted, not listed: a wrong file fed to the tool gives one per line. */
constexpr size_t MaxListedProblems = 100;

const char* const Usage =
    "Usage: Brixel.exe SKIN        compile the skin index source SKIN into TITLE.kvn\n"
    "       Brixel.exe --list FILE  list what a built skin file holds\n";

int Compile(const QString& indexFile, QTextStream& out, QTextStream& err)
{
    out << "Brixel: compiling skin source " << indexFile << Qt::endl;
    const TBrixelResult result = CompileSkinSources(indexFile);
    if (!result.Ok()) {
        // Only the first MaxListedProblems problems are printed, in the compiler's order, and the
        // rest are counted on the next line.
        for (size_t i = 0; i < result.Problems.size() && i < MaxListedProblems; ++i)
            err << result.Problems[i].Text() << '\n';
        if (result.Problems.size() > MaxListedProblems)
            err << "... and " << result.Problems.size() - MaxListedProblems << " more problems\n";
        // Picks "problem" or "problems" from the count, so a single problem reads "1 problem
        // found".
        err << "Brixel: " << result.Problems.size() << (result.Problems.size() == 1 ? " problem" : " problems")
            << " found; no skin file written." << Qt::endl;
        return BrixelSourceErrors;
    }
    const TKvnSkin& skin = result.Skin;
    // The output name comes from the skin's TITLE, not from the source file's name, and the file
    // goes in the source's folder.
    const QString target = ExtractFilePath(NormalizeSeparators(indexFile)) + skin.TITLE + QStringLiteral(".kvn");
    try {
        const QByteArray bytes = EncodeKvn(skin);
        WriteFileAtomically(target, bytes);
        out << "Brixel: wrote " << target << " (pages " << skin.Pages.size() << ", popups " << skin.PopUps.size()
            << ", bitmaps " << skin.Bitmaps.size() << ", bytes " << bytes.size() << ")" << Qt::endl;
    } catch (const Exception& e) {
        err << target << ": error: " << e.Message() << Qt::endl;
        return BrixelFileError;
    }
    return BrixelOk;
}

int List(const QString& fileName, QTextStream& out, QTextStream& err)
{
    try {
        // A file that is not a whole, undamaged .kvn makes DecodeKvn raise, which the catch below
        // turns into BrixelFileError.
        out << KvnListing(DecodeKvn(ReadWholeFile(fileName, qint64(1) << 31))) << Qt::flush;
        return BrixelOk;
    } catch (const Exception& e) {
        err << fileName << ": error: " << e.Message() << Qt::endl;
        return BrixelFileError;
    }
}
}

int RunBrixel(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    if (arguments.size() == 1 && (arguments[0] == QLatin1String("--help") || arguments[0] == QLatin1String("-h"))) {
        out << Usage << Qt::flush;
        return BrixelOk;
    }
    if (arguments.size() == 2 && arguments[0] == QLatin1String("--list"))
        return List(arguments[1], out, err);
    // A lone argument starting with "-" that is not --help or -h falls through to the usage error
    // rather than being taken as a skin source.
    if (arguments.size() == 1 && !arguments[0].startsWith(u'-'))
        return Compile(arguments[0], out, err);
    err << Usage << Qt::flush;
    return BrixelUsageError;
}
