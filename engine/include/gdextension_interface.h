// C types of the extension interface shared by the engine and a loaded library.
#ifndef GDEXTENSION_INTERFACE_H
#define GDEXTENSION_INTERFACE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// A one-byte boolean passed across the C boundary.
typedef uint8_t GDExtensionBool;
typedef void *GDExtensionClassLibraryPtr;
typedef const void *GDExtensionConstStringNamePtr;
typedef void *GDExtensionObjectPtr;

// Outcome of a method call; GDEXTENSION_CALL_OK, as the first enumerator, is 0.
typedef enum {
	GDEXTENSION_CALL_OK,
	GDEXTENSION_CALL_ERROR_INVALID_METHOD,
	GDEXTENSION_CALL_ERROR_INVALID_ARGUMENT,
	GDEXTENSION_CALL_ERROR_TOO_MANY_ARGUMENTS,
	GDEXTENSION_CALL_ERROR_TOO_FEW_ARGUMENTS,
	GDEXTENSION_CALL_ERROR_INSTANCE_IS_NULL,
	GDEXTENSION_CALL_ERROR_METHOD_NOT_CONST,
} GDExtensionCallErrorType;

// error says what went wrong; argument and expected give the failing argument's index and what was
// expected, where the error kind calls for them.
typedef struct {
	GDExtensionCallErrorType error;
	int32_t argument;
	int32_t expected;
} GDExtensionCallError;

typedef void (*GDExtensionInterfaceFunctionPtr)(void);
// Looks up an interface function by name and returns it as a generic pointer that the caller casts
// to the typedef named in that function's comment, such as GDExtensionInterfacePrintError for
// "print_error".
typedef GDExtensionInterfaceFunctionPtr (*GDExtensionInterfaceGetProcAddress)(const char *p_function_name);

// Levels are ordered: they are initialised from CORE upward and de-initialised in reverse.
// GDEXTENSION_MAX_INITIALIZATION_LEVEL counts the levels and is not itself one.
typedef enum {
	GDEXTENSION_INITIALIZATION_CORE,
	GDEXTENSION_INITIALIZATION_SERVERS,
	GDEXTENSION_INITIALIZATION_SCENE,
	GDEXTENSION_INITIALIZATION_EDITOR,
	GDEXTENSION_MAX_INITIALIZATION_LEVEL,
} GDExtensionInitializationLevel;

// Filled in by the library's entry point; userdata is handed back to both callbacks with each
// level.
typedef struct {
	GDExtensionInitializationLevel minimum_initialization_level;
	void *userdata;
	void (*initialize)(void *userdata, GDExtensionInitializationLevel p_level);
	void (*deinitialize)(void *userdata, GDExtensionInitializationLevel p_level);
} GDExtensionInitialization;

// The library's entry point; returning false refuses the load.
typedef GDExtensionBool (*GDExtensionInitializationFunction)(GDExtensionInterfaceGetProcAddress p_get_proc_address, GDExtensionClassLibraryPtr p_library, GDExtensionInitialization *r_initialization);

typedef struct {
	uint32_t major;
	uint32_t minor;
	uint32_t patch;
	// string is the full version text, alongside the numeric parts.
	const char *string;
} GDExtensionGodotVersion;

// "get_godot_version"
typedef void (*GDExtensionInterfaceGetGodotVersion)(GDExtensionGodotVersion *r_godot_version);

// "print_error"
typedef void (*GDExtensionInterfacePrintError)(const char *p_description, const char *p_function, const char *p_file, int32_t p_line, GDExtensionBool p_editor_notify);

// "print_warning"
typedef void (*GDExtensionInterfacePrintWarning)(const char *p_description, const char *p_function, const char *p_file, int32_t p_line, GDExtensionBool p_editor_notify);

// Layout of the first fields of the 4.0 interface table, which 4.0 engines pass in place of the lookup.
typedef struct {
	uint32_t version_major;
	uint32_t version_minor;
	uint32_t version_patch;
	const char *version_string;
	void *mem_alloc;
	void *mem_realloc;
	void *mem_free;
	// Unlike the later print_error, this one takes no editor_notify flag; the fields must keep
	// this order and size to line up with the table.
	void (*print_error)(const char *p_description, const char *p_function, const char *p_file, int32_t p_line);
} GDExtensionInterface40Head;

#ifdef __cplusplus
}
#endif

#endif // GDEXTENSION_INTERFACE_H
