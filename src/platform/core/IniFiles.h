#pragma once
// INI files with the toolkit's behaviour: sections and keys found without regard to case,
// their order kept, values held as text. Files are Windows-1252 with CR LF.

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

/** An INI held wholly in memory (the toolkit's TMemIniFile). */
class TMemIniFile {
public:
    TMemIniFile() = default;
    /** Loads fileName when it exists; UpdateFile writes back to it. */
    explicit TMemIniFile(const QString& fileName);
    virtual ~TMemIniFile() = default;

    const QString& FileName() const { return FFileName; }
    void SetFileName(const QString& fileName) { FFileName = fileName; }

    QString ReadString(const QString& section, const QString& ident, const QString& fallback) const;
    virtual void WriteString(const QString& section, const QString& ident, const QString& value);
    /** Decimal or "$" hex; the fallback for a missing or malformed value. */
    int ReadInteger(const QString& section, const QString& ident, int fallback) const;
    void WriteInteger(const QString& section, const QString& ident, int value);
    /** "0" is False, any other integer True; the fallback when missing or not an integer. */
    bool ReadBool(const QString& section, const QString& ident, bool fallback) const;
    /** Written as "1" or "0". */
    void WriteBool(const QString& section, const QString& ident, bool value);

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& ident) const;
    QStringList ReadSections() const;
    /** The keys of a section in order. */
    QStringList ReadSection(const QString& section) const;
    /** "key=value" lines of a section in order. */
    QStringList ReadSectionValues(const QString& section) const;
    virtual void EraseSection(const QString& section);
    virtual void DeleteKey(const QString& section, const QString& ident);
    void Clear();

    /** The whole file as lines ("[Section]", "key=value", an empty line after each section), in order. */
    QStringList GetStrings() const;
    /** Replaces the content with parsed lines (blank lines and ";" comments are dropped). */
    void SetStrings(const QStringList& lines);
    /** The file's text: lines joined with CR LF, a CR LF after every line. */
    QString Text() const;
    void SetText(const QString& text);

    /** Replaces the content with the file's (nothing when it does not exist). */
    void LoadFromFile(const QString& fileName);
    /** Writes the whole file in one piece (temporary file, then rename). */
    void SaveToFile(const QString& fileName) const;
    /** SaveToFile(FileName()). */
    virtual void UpdateFile() const;

protected:
    struct Key {
        QString Name;
        QString Value;
        /** A line without "=" inside a section: kept and written back, never found as a key. */
        bool PlainLine = false;
    };
    struct Section {
        QString Name;
        std::vector<Key> Keys;
        /** The place of the first key of each name, by its case-folded name, so that finding
         *  a key does not walk the section (lines without "=" are not in it). */
        QHash<QString, size_t> KeyIndex;

        const Key* FindKey(const QString& ident) const;
        Key* FindKey(const QString& ident);
        void AddKey(Key key);
        /** KeyIndex anew after keys were removed. */
        void IndexKeys();
        /** The key at `at` into KeyIndex, unless an earlier key of its name is there. */
        void IndexKey(size_t at);
    };
    static QString LineOf(const Key& key);
    const Section* FindSection(const QString& name) const;
    Section* FindSection(const QString& name);
    Section& AddSection(const QString& name);
    /** FSectionIndex anew after sections were removed. */
    void IndexSections();

    std::vector<Section> FSections;
    /** The place of each section in FSections, by its case-folded name: files with many
     *  sections are read and searched in time linear in their size. */
    QHash<QString, size_t> FSectionIndex;
    QString FFileName;
};

/** A file-backed INI (the toolkit's TIniFile): every write goes to the file at once,
 *  keeping the file's other sections and keys as they were. */
class TIniFile : public TMemIniFile {
public:
    explicit TIniFile(const QString& fileName);
    void WriteString(const QString& section, const QString& ident, const QString& value) override;
    void EraseSection(const QString& section) override;
    void DeleteKey(const QString& section, const QString& ident) override;
};
