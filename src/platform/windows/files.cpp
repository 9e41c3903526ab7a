#include "platform/files.h"

// clang-format off
#include <windows.h>
#include <aclapi.h>
#include <sddl.h>
// clang-format on

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

#include "platform/windows/text.h"

namespace platform {

namespace {

// Every open lets others read, write, rename and remove the file, as POSIX
// does: a journal is removed while it is open, and a roll is replaced while
// another game reads it.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Files the game has made but not named yet start with this, hidden; the
// listing leaves them out, as a file with no name would be.
constexpr wchar_t kUnnamedPrefix[] = L".murk-unnamed-";

// The file a folder's lock is taken on: a folder itself cannot be locked.
constexpr wchar_t kFolderLockName[] = L".murk-lock";

// Locks are taken on one byte far past any end a file of the game reaches, so
// that they keep out other locks and never the reading or writing of the
// file's bytes, as an advisory lock does.
constexpr DWORD kLockOffsetHigh = 0x7fffffff;
constexpr DWORD kLockOffsetLow = 0xfffffffe;

void setErrno(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_NETPATH:
            errno = ENOENT;
            break;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_WRITE_PROTECT:
            errno = EACCES;
            break;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            errno = EEXIST;
            break;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            errno = ENOSPC;
            break;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            errno = ENOMEM;
            break;
        case ERROR_INVALID_HANDLE:
            errno = EBADF;
            break;
        default:
            errno = EIO;
            break;
    }
}

void setErrnoFromLastError() {
    setErrno(::GetLastError());
}

// Symbolic links and junctions stand for another name: those are what the
// game never follows. Other reparse points (a file kept in the cloud) are the
// file itself.
bool isNameLink(DWORD attributes, DWORD tag) {
    return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && IsReparseTagNameSurrogate(tag);
}

// The user this process runs as, and the owner the files it makes are given
// (for an administrator, often the Administrators group).
struct Self {
    bool known = false;
    unsigned char user[SECURITY_MAX_SID_SIZE] = {};
    unsigned char owner[SECURITY_MAX_SID_SIZE] = {};
};

const Self& self() {
    static const Self found = [] {
        Self s;
        HANDLE token = nullptr;
        if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) {
            return s;
        }
        unsigned char buffer[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
        DWORD size = 0;
        bool ok = false;
        if (::GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size)) {
            const auto* user = reinterpret_cast<const TOKEN_USER*>(buffer);
            ok = ::CopySid(sizeof s.user, s.user, user->User.Sid) != 0;
        }
        if (ok && ::GetTokenInformation(token, TokenOwner, buffer, sizeof buffer, &size)) {
            const auto* owner = reinterpret_cast<const TOKEN_OWNER*>(buffer);
            ok = ::CopySid(sizeof s.owner, s.owner, owner->Owner) != 0;
        }
        ::CloseHandle(token);
        s.known = ok;
        return s;
    }();
    return found;
}

// Whether the file's owner is this user, or the owner this user's new files
// get. A file whose owner cannot be read is taken as the user's own where the
// file system keeps no owners (FAT).
bool ownedBySelf(HANDLE handle) {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const DWORD result = ::GetSecurityInfo(handle, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION,
                                           &owner, nullptr, nullptr, nullptr, &descriptor);
    if (result != ERROR_SUCCESS) {
        return result == ERROR_NOT_SUPPORTED;
    }
    const Self& me = self();
    const bool mine =
        owner == nullptr || (me.known && (::EqualSid(owner, const_cast<unsigned char*>(me.user)) ||
                                          ::EqualSid(owner, const_cast<unsigned char*>(me.owner))));
    ::LocalFree(descriptor);
    return mine;
}

// The second handles of the files createUnnamed made and nameFile has not
// named yet, by the game's handle.
std::mutex namingLock;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)
std::map<HANDLE, HANDLE>& namers() {
    static std::map<HANDLE, HANDLE> held;
    return held;
}

// The volume of each file createUnnamed made, by the game's handle, found
// while the file still had the name it was made with. Once the second handle
// has renamed it, Wine answers volume 0 for the game's handle, which it still
// takes for the old name; no rename moves a file to another volume, so the
// one found first stands until the handle is closed.
std::map<HANDLE, DWORD>& madeOnVolume() {
    static std::map<HANDLE, DWORD> volumes;
    return volumes;
}

DWORD volumeOf(HANDLE handle, DWORD answered) {
    const std::lock_guard<std::mutex> guard(namingLock);
    const auto found = madeOnVolume().find(handle);
    return found == madeOnVolume().end() ? answered : found->second;
}

bool describe(HANDLE handle, FileStatus& status) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handle, &info)) {
        setErrnoFromLastError();
        return false;
    }
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (!::GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag)) {
        tag.ReparseTag = 0;
    }
    FileStatus described;
    if (isNameLink(info.dwFileAttributes, tag.ReparseTag)) {
        described.kind = FileKind::Link;
    } else if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        described.kind = FileKind::Folder;
    } else if (::GetFileType(handle) == FILE_TYPE_DISK) {
        described.kind = FileKind::Regular;
    }
    described.device = volumeOf(handle, info.dwVolumeSerialNumber);
    described.inode =
        (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    described.size =
        (static_cast<unsigned long long>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    described.links = info.nNumberOfLinks;
    described.ownedByUser = ownedBySelf(handle);
    // The read-only attribute is how a Windows user makes a file read-only.
    described.userMayWrite = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) == 0;
    status = described;
    return true;
}

// The entry itself, opened to be looked at and not read: a link is not
// followed, and no device's data is touched.
HANDLE openEntry(const std::wstring& path) {
    return ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES | READ_CONTROL, kShareAll, nullptr,
                         OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS,
                         nullptr);
}

// A security descriptor that lets only this user at the file, for a file made
// for the records: the folder's inherited permissions do not reach it.
class OwnerOnly {
  public:
    OwnerOnly() {
        const Self& me = self();
        LPWSTR sid = nullptr;
        if (!me.known || !::ConvertSidToStringSidW(const_cast<unsigned char*>(me.user), &sid)) {
            return;
        }
        const std::wstring text = std::wstring(L"D:P(A;;FA;;;") + sid + L")";
        ::LocalFree(sid);
        if (::ConvertStringSecurityDescriptorToSecurityDescriptorW(text.c_str(), SDDL_REVISION_1,
                                                                   &descriptor_, nullptr)) {
            attributes_.nLength = sizeof attributes_;
            attributes_.lpSecurityDescriptor = descriptor_;
            attributes_.bInheritHandle = FALSE;
        }
    }
    ~OwnerOnly() { ::LocalFree(descriptor_); }
    OwnerOnly(const OwnerOnly&) = delete;
    OwnerOnly& operator=(const OwnerOnly&) = delete;

    // Null where none could be made: the folder's permissions stand.
    SECURITY_ATTRIBUTES* attributes() { return descriptor_ == nullptr ? nullptr : &attributes_; }

  private:
    PSECURITY_DESCRIPTOR descriptor_ = nullptr;
    SECURITY_ATTRIBUTES attributes_{};
};

// A new file at `path`, never through a link standing there. Only a handle
// that renames or removes its own file asks for DELETE: others who open the
// file without sharing that (the C library does not) are kept out by it.
HANDLE createNew(const std::wstring& path, DWORD attributes, DWORD more = 0) {
    OwnerOnly security;
    return ::CreateFileW(
        path.c_str(), GENERIC_READ | GENERIC_WRITE | READ_CONTROL | WRITE_DAC | more, kShareAll,
        security.attributes(), CREATE_NEW, attributes | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

// Six letters or digits that differ from call to call and from process to
// process.
std::string sixLetters() {
    static unsigned long long counter = 0;
    unsigned long long mix = ::GetTickCount64() * 6364136223846793005ull +
                             ::GetCurrentProcessId() * 1442695040888963407ull +
                             ++counter * 2654435761ull;
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string letters;
    for (int i = 0; i < 6; ++i) {
        mix ^= mix >> 29;
        mix *= 0xbf58476d1ce4e5b9ull;
        letters += kLetters[mix % 36];
    }
    return letters;
}

bool setDeletePending(HANDLE handle, bool pending) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = pending ? TRUE : FALSE;
    return ::SetFileInformationByHandle(handle, FileDispositionInfo, &disposition,
                                        sizeof disposition) != 0;
}

OVERLAPPED lockPlace() {
    OVERLAPPED place{};
    place.Offset = kLockOffsetLow;
    place.OffsetHigh = kLockOffsetHigh;
    return place;
}

HANDLE takeNamer(HANDLE file) {
    const std::lock_guard<std::mutex> guard(namingLock);
    const auto found = namers().find(file);
    if (found == namers().end()) {
        return INVALID_HANDLE_VALUE;
    }
    const HANDLE namer = found->second;
    namers().erase(found);
    return namer;
}

}  // namespace

bool File::close() {
    if (!open_) {
        return true;
    }
    open_ = false;
    {
        // Forgotten before the handle's number can be given to another file.
        const std::lock_guard<std::mutex> guard(namingLock);
        madeOnVolume().erase(handle_);
    }
    const bool closed = ::CloseHandle(handle_) != 0;
    // An unnamed file's second handle, closed last: the file goes with it.
    const HANDLE namer = takeNamer(handle_);
    if (namer != INVALID_HANDLE_VALUE) {
        ::CloseHandle(namer);
    }
    return closed;
}

bool statusOf(const File& file, FileStatus& status) {
    return file.isOpen() && describe(file.handle(), status);
}

bool statusAt(const std::string& path, FileStatus& status) {
    const HANDLE entry = openEntry(wideFromUtf8(path));
    if (entry == INVALID_HANDLE_VALUE) {
        setErrnoFromLastError();
        return false;
    }
    const bool described = describe(entry, status);
    ::CloseHandle(entry);
    return described;
}

FoundFile openRegularFile(const std::string& path, Access access) {
    FoundFile result;
    const std::wstring wide = wideFromUtf8(path);
    // Looked at before it is opened for its bytes, so that no device is.
    const HANDLE entry = openEntry(wide);
    if (entry == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        result.found = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                           ? Found::Missing
                           : Found::Failed;
        setErrno(error);
        return result;
    }
    FileStatus status;
    const bool described = describe(entry, status);
    ::CloseHandle(entry);
    if (!described) {
        result.found = Found::Failed;
        return result;
    }
    if (status.kind != FileKind::Regular) {
        result.status = status;
        result.found = Found::NotAFile;
        return result;
    }
    const DWORD rights =
        (access == Access::Read ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE) | READ_CONTROL;
    const HANDLE handle = ::CreateFileW(wide.c_str(), rights, kShareAll, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        result.found = error == ERROR_FILE_NOT_FOUND ? Found::Missing : Found::Failed;
        result.status = status;
        setErrno(error);
        return result;
    }
    File file(handle);
    // Looked at again: it may have been swapped for a link or a folder since.
    if (!describe(handle, status) || status.kind != FileKind::Regular) {
        result.found = Found::NotAFile;
        return result;
    }
    result.status = status;
    result.file = std::move(file);
    result.found = Found::Opened;
    return result;
}

std::ptrdiff_t readSome(FileHandle file, void* buffer, std::size_t size) {
    DWORD got = 0;
    const DWORD step = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
    if (!::ReadFile(file, buffer, step, &got, nullptr)) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_HANDLE_EOF || error == ERROR_BROKEN_PIPE) {
            return 0;
        }
        setErrno(error);
        return -1;
    }
    return static_cast<std::ptrdiff_t>(got);
}

// Windows flushes a file's bytes and what describes it in one call.
bool syncData(FileHandle file) {
    return ::FlushFileBuffers(file) != 0;
}

bool syncAll(FileHandle file) {
    return ::FlushFileBuffers(file) != 0;
}

bool truncateTo(FileHandle file, std::uint64_t length) {
    LARGE_INTEGER end;
    end.QuadPart = static_cast<LONGLONG>(length);
    return ::SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && ::SetEndOfFile(file);
}

// LockFileEx: a lock belongs to the handle, so a second open of the same file,
// in this process too, is kept out; it goes when the handle is closed.
Lock tryLockExclusive(const File& file) {
    OVERLAPPED place = lockPlace();
    if (::LockFileEx(file.handle(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                     &place)) {
        return Lock::Taken;
    }
    const DWORD error = ::GetLastError();
    setErrno(error);
    return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? Lock::HeldElsewhere
                                                                      : Lock::Failed;
}

bool lockExclusive(const File& file) {
    OVERLAPPED place = lockPlace();
    if (::LockFileEx(file.handle(), LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &place)) {
        return true;
    }
    setErrnoFromLastError();
    return false;
}

// Windows makes no file without a name: this one has a hidden name that the
// listing leaves out, and is removed when its last handle closes, however the
// game ends, unless nameFile names it first. Marking it so, and naming it,
// take a handle with DELETE access, which keeps out every open that does not
// share deleting (the C library's, most editors'): that is a second handle,
// kept here until the file is named or closed, so that the game's own handle
// never holds the named file against others.
File createUnnamed(const std::string& folder) {
    const std::wstring base = wideFromUtf8(folder) + L"\\" + kUnnamedPrefix +
                              std::to_wstring(::GetCurrentProcessId()) + L"-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring path = base + wideFromUtf8(sixLetters());
        const HANDLE handle = createNew(path, FILE_ATTRIBUTE_HIDDEN);
        if (handle == INVALID_HANDLE_VALUE) {
            if (::GetLastError() == ERROR_FILE_EXISTS) {
                continue;
            }
            setErrnoFromLastError();
            return File();
        }
        const HANDLE namer = ::ReOpenFile(handle, DELETE, kShareAll, 0);
        if (namer == INVALID_HANDLE_VALUE || !setDeletePending(namer, true)) {
            setErrnoFromLastError();
            if (namer != INVALID_HANDLE_VALUE) {
                ::CloseHandle(namer);
            }
            ::CloseHandle(handle);
            ::DeleteFileW(path.c_str());
            return File();
        }
        BY_HANDLE_FILE_INFORMATION info{};
        const bool described = ::GetFileInformationByHandle(handle, &info) != 0;
        const std::lock_guard<std::mutex> guard(namingLock);
        namers()[handle] = namer;
        if (described) {
            madeOnVolume()[handle] = info.dwVolumeSerialNumber;
        }
        return File(handle);
    }
    errno = EEXIST;
    return File();
}

// Renamed through its handle, never over a file that stands there.
Naming nameFile(FileHandle file, const std::string& path) {
    const HANDLE namer = takeNamer(file);
    if (namer == INVALID_HANDLE_VALUE) {
        return Naming::Unsupported;  // not made by createUnnamed
    }
    const std::wstring wide = wideFromUtf8(path);
    const std::size_t bytes = sizeof(FILE_RENAME_INFO) + wide.size() * sizeof(wchar_t);
    std::string storage(bytes, '\0');
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(&storage[0]);
    rename->ReplaceIfExists = FALSE;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>(wide.size() * sizeof(wchar_t));
    std::memcpy(rename->FileName, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
    Naming naming = Naming::Named;
    if (!setDeletePending(namer, false)) {
        naming = Naming::Unsupported;
    } else if (!::SetFileInformationByHandle(namer, FileRenameInfo, rename,
                                             static_cast<DWORD>(bytes))) {
        const DWORD error = ::GetLastError();
        setDeletePending(namer, true);
        setErrno(error);
        naming = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? Naming::NameTaken
                                                                             : Naming::Failed;
    }
    if (naming != Naming::Named) {
        const std::lock_guard<std::mutex> guard(namingLock);
        namers()[file] = namer;
        return naming;
    }
    ::CloseHandle(namer);
    ::SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
    return Naming::Named;
}

Naming createNamed(const std::string& path, File& file) {
    const HANDLE handle = createNew(wideFromUtf8(path), FILE_ATTRIBUTE_NORMAL);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        setErrno(error);
        return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? Naming::NameTaken
                                                                           : Naming::Failed;
    }
    file = File(handle);
    return Naming::Named;
}

File createBeside(const std::string& path, std::string& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string made = path + "." + sixLetters();
        const HANDLE handle = createNew(wideFromUtf8(made), FILE_ATTRIBUTE_NORMAL);
        if (handle != INVALID_HANDLE_VALUE) {
            name = made;
            return File(handle);
        }
        if (::GetLastError() != ERROR_FILE_EXISTS) {
            break;
        }
    }
    setErrnoFromLastError();
    name.clear();
    return File();
}

// The model's access list and owner; the owner only where this user may give
// files away, as on POSIX.
bool copyPermissions(const File& model, const File& file) {
    PSID owner = nullptr;
    PACL access = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetSecurityInfo(model.handle(), SE_FILE_OBJECT,
                          OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner, nullptr,
                          &access, nullptr, &descriptor) != ERROR_SUCCESS) {
        return false;
    }
    if (::SetSecurityInfo(file.handle(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, owner, nullptr,
                          nullptr, nullptr) != ERROR_SUCCESS) {
        // Not ours to give away: the file stays this user's.
    }
    const bool given = ::SetSecurityInfo(file.handle(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                         nullptr, nullptr, access, nullptr) == ERROR_SUCCESS;
    ::LocalFree(descriptor);
    return given;
}

// Renamed by handle with POSIX semantics where the system has them (Windows
// 10 1709 and later, NTFS): a file open elsewhere, as the old roll is, is
// replaced too; the caller's syncFolder puts the name on the disk. Elsewhere
// MoveFileExW, written through so that the new name is on the disk when the
// call returns; it fails while the old file is open.
bool replaceFile(const std::string& from, const std::string& to) {
    const std::wstring source = wideFromUtf8(from);
    const std::wstring target = wideFromUtf8(to);
    const HANDLE handle = ::CreateFileW(source.c_str(), DELETE | SYNCHRONIZE, kShareAll, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        const std::size_t bytes = sizeof(FILE_RENAME_INFO) + target.size() * sizeof(wchar_t);
        std::string storage(bytes, '\0');
        auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(&storage[0]);
        rename->Flags = FILE_RENAME_FLAG_REPLACE_IF_EXISTS | FILE_RENAME_FLAG_POSIX_SEMANTICS;
        rename->FileNameLength = static_cast<DWORD>(target.size() * sizeof(wchar_t));
        std::memcpy(rename->FileName, target.c_str(), (target.size() + 1) * sizeof(wchar_t));
        // FileRenameInfoEx, which the compiler's headers name only for later
        // targets.
        const auto renameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);
        const bool renamed = ::SetFileInformationByHandle(handle, renameInfoEx, rename,
                                                          static_cast<DWORD>(bytes)) != 0;
        ::CloseHandle(handle);
        if (renamed) {
            return true;
        }
    }
    if (::MoveFileExW(source.c_str(), target.c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return true;
    }
    setErrnoFromLastError();
    return false;
}

bool syncFolder(const std::string& folder, SyncCall sync) {
    const HANDLE opened =
        ::CreateFileW(wideFromUtf8(folder).c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (opened == INVALID_HANDLE_VALUE) {
        setErrnoFromLastError();
        return false;
    }
    const bool synced = sync(opened);
    ::CloseHandle(opened);
    return synced;
}

// Taken on a hidden file in the folder, made when missing and left there.
File lockFolder(const std::string& folder) {
    const DWORD kind = ::GetFileAttributesW(wideFromUtf8(folder).c_str());
    if (kind == INVALID_FILE_ATTRIBUTES || (kind & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        setErrnoFromLastError();
        return File();
    }
    const std::wstring path = wideFromUtf8(folder) + L"\\" + kFolderLockName;
    const HANDLE handle =
        ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr, OPEN_ALWAYS,
                      FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        setErrnoFromLastError();
        return File();
    }
    File opened(handle);
    if (!lockExclusive(opened)) {
        return File();
    }
    return opened;
}

bool removeFile(const std::string& path) {
    if (::DeleteFileW(wideFromUtf8(path).c_str())) {
        return true;
    }
    setErrnoFromLastError();
    return false;
}

std::vector<std::string> listFolder(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW entry;
    const std::wstring pattern = wideFromUtf8(folder) + L"\\*";
    const HANDLE listing = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry,
                                              FindExSearchNameMatch, nullptr, 0);
    if (listing == INVALID_HANDLE_VALUE) {
        return names;
    }
    do {
        const std::wstring name = entry.cFileName;
        if (name != L"." && name != L".." && name.rfind(kUnnamedPrefix, 0) != 0) {
            names.push_back(utf8FromWide(name));
        }
    } while (::FindNextFileW(listing, &entry));
    ::FindClose(listing);
    return names;
}

// With forward slashes, which every Windows call takes, so that the records
// find a path's folder as they do on POSIX.
std::string resolvePath(const std::string& path) {
    const HANDLE handle =
        ::CreateFileW(wideFromUtf8(path).c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return std::string();
    }
    std::wstring real(MAX_PATH, L'\0');
    DWORD length = ::GetFinalPathNameByHandleW(handle, &real[0], static_cast<DWORD>(real.size()),
                                               FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length >= real.size()) {
        real.assign(length + 1, L'\0');
        length = ::GetFinalPathNameByHandleW(handle, &real[0], static_cast<DWORD>(real.size()),
                                             FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    }
    ::CloseHandle(handle);
    if (length == 0 || length >= real.size()) {
        return std::string();
    }
    real.resize(length);
    // The long-path prefix, kept only for a share's path.
    if (real.rfind(L"\\\\?\\UNC\\", 0) == 0) {
        real = L"\\\\" + real.substr(8);
    } else if (real.rfind(L"\\\\?\\", 0) == 0) {
        real = real.substr(4);
    }
    std::string text = utf8FromWide(real);
    for (char& c : text) {
        if (c == '\\') {
            c = '/';
        }
    }
    return text;
}

}  // namespace platform
