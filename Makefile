# Two entry points: `make run` starts the program, `make test` runs every test.
# Both install what is missing first (Debian packages), configure and build.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
CMAKE_FLAGS ?=

.PHONY: all deps configure build run package test test-native test-windows test-package clean

all: build

deps:
	bash scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DPAGERPROG_WERROR=ON \
	      -DCMAKE_INSTALL_PREFIX=/usr $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR)

run: build
	bash scripts/run.sh $(BUILD_DIR)

# The Debian package: $(BUILD_DIR)/pagerprog_<version>_<arch>.deb
package: build
	cmake --build $(BUILD_DIR) --target package

test-native: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure

test-windows: deps
	bash scripts/test-windows.sh build-win

# Builds the package, installs it, runs it as an ordinary user, purges it.
test-package: build
	bash scripts/test-package.sh $(BUILD_DIR)

# Windows and the package first, so the native ctest summary is the last thing printed.
test: test-windows test-package test-native

clean:
	rm -rf $(BUILD_DIR)
