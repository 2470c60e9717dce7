// Fuzz harness of the value stream reader: every value of the input read as what its tag says,
// lists and collections skipped whole.
#include "fuzz/FuzzHarness.h"
#include "platform/core/Streams.h"
#include "platform/core/ValueStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return RunFuzzInput(data, size, [](const QByteArray& bytes) {
        TMemoryStream stream(bytes);
        TReader reader(stream);
        // Each pass reads one value, and the loop ends only once the stream has no bytes left.
        while (stream.Remaining() > 0) {
            // The tag picks which typed read runs, so each reader gets exactly the inputs whose
            // tag claims its kind.
            switch (reader.NextValue()) {
            case TValueType::vaInt8:
            case TValueType::vaInt16:
            case TValueType::vaInt32:
            // All four integer tags are read through ReadInt64, whatever width the tag names.
            case TValueType::vaInt64: reader.ReadInt64(); break;
            case TValueType::vaString:
            case TValueType::vaLString:
            case TValueType::vaWString:
            case TValueType::vaUTF8String: reader.ReadString(); break;
            case TValueType::vaIdent: reader.ReadIdent(); break;
            case TValueType::vaBinary: reader.ReadBinary(); break;
            case TValueType::vaExtended: reader.ReadFloat(); break;
            case TValueType::vaSingle: reader.ReadSingle(); break;
            case TValueType::vaFalse:
            case TValueType::vaTrue: reader.ReadBoolean(); break;
            // Any tag without a case of its own goes to SkipValue.
            default: reader.SkipValue(); break;
            }
        }
    });
}
