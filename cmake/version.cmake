# The plugin's version text, from the project's version and stage, written into a header that src/
# includes (quorl_version.h in QUORL_GENERATED_DIR) for the stand-in build and the real one alike.
set(QUORL_VERSION_NUMBER "${PROJECT_VERSION}")
if(QUORL_VERSION_STAGE)
	set(QUORL_VERSION "${QUORL_VERSION_NUMBER}-${QUORL_VERSION_STAGE}")
else()
	set(QUORL_VERSION "${QUORL_VERSION_NUMBER}")
endif()
set(QUORL_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated")
configure_file("${CMAKE_SOURCE_DIR}/src/quorl_version.h.in" "${QUORL_GENERATED_DIR}/quorl_version.h" @ONLY)
